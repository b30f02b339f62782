// The byte layouts that the simulated driver and the simulated closed library exchange with their
// callers. They are written here from the driver's and the firmware's point of view and share
// nothing with the device library's own records, so a wrong offset on either side shows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wire {

// The request record that every ioctl carries (packed, 106 bytes).
inline constexpr size_t kIoctlSize = 106;
inline constexpr size_t kIoctlSignature = 0;  // "OXBREL", NUL-padded to 8 bytes
inline constexpr size_t kIoctlAddressWidth = 8;
inline constexpr size_t kIoctlVersion = 10;
inline constexpr size_t kIoctlSubCode = 12;
inline constexpr size_t kIoctlInstance = 14;
inline constexpr size_t kIoctlStatus = 16;
inline constexpr size_t kIoctlDetailStatus = 20;
inline constexpr size_t kIoctlCallerWord = 24;
inline constexpr size_t kIoctlRequestLength = 28;
inline constexpr size_t kIoctlResponseLength = 32;
inline constexpr size_t kIoctlRequestAddress = 36;
inline constexpr size_t kIoctlResponseAddress = 44;
inline constexpr size_t kIoctlDriverInstance = 52;
inline constexpr size_t kIoctlVendorStatus = 58;  // u16 inside the 44-byte vendor area at 54
inline constexpr uint16_t kIoctlVersionValue = 6;

// Request codes: the read-write ioctl encoding of a 106-byte record of type 'z'.
inline constexpr uint32_t kRequestBase = 0xC06A7A00;
inline constexpr uint32_t kQuery = kRequestBase + 0x00;
inline constexpr uint32_t kRegisterAen = kRequestBase + 0x01;
inline constexpr uint32_t kGetAen = kRequestBase + 0x02;
inline constexpr uint32_t kGetData = kRequestBase + 0x03;
inline constexpr uint32_t kSetData = kRequestBase + 0x04;
inline constexpr uint32_t kDisableAcb = kRequestBase + 0x07;
inline constexpr uint32_t kScsiPassthru = kRequestBase + 0x05;
inline constexpr uint32_t kIntGetData = kRequestBase + 0x10;
inline constexpr uint32_t kIntSetData = kRequestBase + 0x11;
inline constexpr uint32_t kIntReset = kRequestBase + 0x14;
inline constexpr uint32_t kIntCopyFwFlash = kRequestBase + 0x15;
inline constexpr uint32_t kIntLogout = kRequestBase + 0x16;
inline constexpr uint32_t kIntGetFwSysInfo = kRequestBase + 0x1E;
inline constexpr uint32_t kIntGetFwState = kRequestBase + 0x20;
inline constexpr uint32_t kIntGetOperationalInitFw = kRequestBase + 0x21;
inline constexpr uint32_t kIntGetFwDetail = kRequestBase + 0x22;
inline constexpr uint32_t kIntGetDcbxTlv = kRequestBase + 0x29;
inline constexpr uint32_t kIntGetHbaCount = kRequestBase + 0xFF;

// Subcodes.
inline constexpr uint16_t kQueryNode = 1;
inline constexpr uint16_t kQueryPortal = 2;
inline constexpr uint16_t kQueryChip = 8;
inline constexpr uint16_t kDataInitFwDefaults = 5;
inline constexpr uint16_t kDataIsnsList = 8;
inline constexpr uint16_t kDataAcb = 9;      // EXT get data
inline constexpr uint16_t kDataIsnsV2 = 15;  // EXT get data
inline constexpr uint16_t kSetDataAcb = 6;   // EXT set data
inline constexpr uint16_t kIntPassthru = 1;  // INT get and set data

// Driver statuses written into the record.
inline constexpr uint32_t kStatusOk = 0;
inline constexpr uint32_t kStatusUnknown = 1;
inline constexpr uint32_t kStatusBusy = 2;
inline constexpr uint32_t kStatusInvalidParameter = 6;
inline constexpr uint32_t kStatusDeviceNotFound = 9;
inline constexpr uint32_t kStatusMailbox = 11;
inline constexpr uint32_t kStatusUnsupportedSubcode = 12;
inline constexpr uint32_t kStatusScsi = 15;
inline constexpr uint32_t kStatusBufferTooSmall = 16;
inline constexpr uint32_t kStatusInvalidRequest = 20;
inline constexpr uint32_t kStatusIsnsNotEnabled = 26;

// The pass-through record: a 16-byte frame around 16384 data bytes.
inline constexpr size_t kPassWord = 0;
inline constexpr size_t kPassLength = 4;
inline constexpr size_t kPassTypeAndOffset = 8;
inline constexpr size_t kPassData = 12;
inline constexpr size_t kPassDataMax = 16384;
inline constexpr size_t kPassOptions = kPassData + kPassDataMax;
inline constexpr size_t kPassSize = kPassOptions + 4;
inline constexpr uint32_t kPassOffsetMask = 0x00FFFFFF;

// Pass-through data types (top byte of the type-and-offset word).
enum PassType : uint8_t {
  kPassRom = 0x00,
  kPassFirmware2 = 0x01,
  kPassSysInfo = 0x02,
  kPassSysInfo2 = 0x03,
  kPassInitFwFlash = 0x04,
  kPassChap = 0x06,
  kPassFirmware1 = 0x07,
  kPassCrashRecord = 0x08,
  kPassBootCode = 0x0D,
  kPassInitFwRam = 0x14,
  kPassFwInfo = 0x81,
  kPassMailbox = 0x83,
  kPassConnErrors = 0x88,
  kPassArp = 0x89,
  kPassFlashDdb = 0x8A,
  kPassAllFlash = 0x8C,
  kPassMailbox2 = 0x8D,
  kPassRawFlash = 0x8E,
  kPassRamDdb = 0x9A,
};

// A firmware mailbox exchange.
inline constexpr size_t kMailboxCommandSize = 64;
inline constexpr size_t kMailboxIn = 0;     // eight u32 in-mailbox words
inline constexpr size_t kMailboxOut = 32;   // eight u32 out-mailbox words, word 0 the status
inline constexpr size_t kMailboxData = 64;  // data behind the words, both ways
inline constexpr uint32_t kMailboxComplete = 0x4000;
inline constexpr uint32_t kMailboxGeneralFailure = 0x4003;
inline constexpr uint32_t kMailboxCommandError = 0x4005;
inline constexpr uint32_t kMailboxParameterError = 0x4006;

enum MailboxCommand : uint32_t {
  kMbUptime = 0x09,
  kMbStatistics = 0x1E,
  kMbFreeDdb = 0x31,
  kMbLogout = 0x56,
  kMbGetDdb = 0x64,
  kMbFwState = 0x69,
  kMbReadNvram = 0x78,
  kMbWriteNvram = 0x79,
  kMbDcbxControl = 0x131,
  kMbDcbxTlv = 0x132,
};

// Portal query reply (692 bytes).
inline constexpr size_t kPortalSize = 692;
inline constexpr size_t kPortalIp = 0;  // 16 bytes, u16 type at 16
inline constexpr size_t kPortalIpType = 16;
inline constexpr size_t kPortalMac = 20;
inline constexpr size_t kPortalManufacturer = 32;
inline constexpr size_t kPortalModel = 160;
inline constexpr size_t kPortalDriverVersion = 288;
inline constexpr size_t kPortalFwVersion = 416;
inline constexpr size_t kPortalOptRomVersion = 544;
inline constexpr size_t kPortalText = 128;
inline constexpr size_t kPortalType = 674;
inline constexpr size_t kPortalDriverAttr = 676;
inline constexpr size_t kPortalFwAttr = 680;
inline constexpr size_t kPortalTargetCount = 684;

// Node query reply (452 bytes).
inline constexpr size_t kNodeSize = 452;
inline constexpr size_t kNodeDeviceName = 0;  // 128 characters
inline constexpr size_t kNodePortNumber = 128;
inline constexpr size_t kNodeIp = 130;
inline constexpr size_t kNodeIpType = 146;
inline constexpr size_t kNodeName = 150;  // 256 characters
inline constexpr size_t kNodeAlias = 406;
inline constexpr size_t kNodePortalCount = 438;

// Chip query reply (80 bytes).
inline constexpr size_t kChipSize = 80;
inline constexpr size_t kChipVendor = 0;
inline constexpr size_t kChipDevice = 2;
inline constexpr size_t kChipSubVendor = 4;
inline constexpr size_t kChipSubSystem = 6;
inline constexpr size_t kChipBoardId = 8;
inline constexpr size_t kChipRevision = 10;
inline constexpr uint16_t kChipRevisionValid = 0x4000;

// System-information block of a converged port (64 bytes, NVRAM address 8 on the mailbox path).
inline constexpr size_t kSysInfoSize = 64;
inline constexpr uint32_t kSysInfoNvramAddress = 8;
inline constexpr size_t kSysInfoBoardText = 0;  // 16 characters
inline constexpr size_t kSysInfoBoardId = 16;
inline constexpr size_t kSysInfoPortCount = 18;
inline constexpr size_t kSysInfoPortNumber = 20;
inline constexpr size_t kSysInfoMac = 22;
inline constexpr size_t kSysInfoIscsiFunctions = 28;
inline constexpr size_t kSysInfoPciFunction = 32;
inline constexpr size_t kSysInfoSerial = 36;  // 28 characters

// Firmware system information of a first-generation port (356 bytes).
inline constexpr size_t kFwSysInfoSize = 356;
inline constexpr size_t kFwSysInfoMac = 0;
inline constexpr size_t kFwSysInfoSerial = 336;  // 16 bytes

// Firmware information (pass-through 0x81, 256 bytes).
inline constexpr size_t kFwInfoSize = 256;
inline constexpr size_t kFwInfoVersion = 0;  // four u16
inline constexpr size_t kFwInfoWord56 = 56;
inline constexpr size_t kFwInfoIscsiMajor = 64;
inline constexpr size_t kFwInfoIscsiMinor = 66;
inline constexpr size_t kFwInfoOptRom = 68;  // four u16

// Firmware detail information (304 bytes).
inline constexpr size_t kFwDetailSize = 304;
inline constexpr size_t kFwDetailUptimeSeconds = 0;
inline constexpr size_t kFwDetailUptimeMillis = 4;
inline constexpr size_t kFwDetailVersion = 8;  // four u16
inline constexpr size_t kFwDetailWord64 = 64;
inline constexpr size_t kFwDetailIscsiMajor = 72;
inline constexpr size_t kFwDetailIscsiMinor = 74;
inline constexpr size_t kFwDetailOptRom = 76;  // four u16

// Firmware state of the closed library (48 bytes of u32 words).
inline constexpr size_t kFwStateSize = 48;
inline constexpr size_t kFwStateState = 0;
inline constexpr size_t kFwStateDhcp = 4;
inline constexpr size_t kFwStateLink = 8;
inline constexpr size_t kFwStateSpeed = 12;
inline constexpr uint32_t kLinkUp = 0x10;

// Initialise-firmware block (768 bytes), the same in flash, in RAM and as the address control
// block.
inline constexpr size_t kInitFwSize = 768;
inline constexpr size_t kInitFwVersion = 0;
inline constexpr size_t kInitFwOptions = 2;
inline constexpr size_t kInitFwThrottle = 4;
inline constexpr size_t kInitFwZio = 6;
inline constexpr size_t kInitFwMtu = 8;
inline constexpr size_t kInitFwIscsiOptions = 48;
inline constexpr size_t kInitFwTcpOptions = 50;
inline constexpr size_t kInitFwIpOptions = 52;
inline constexpr size_t kInitFwMaxRxSegment = 54;
inline constexpr size_t kInitFwTtl = 57;
inline constexpr size_t kInitFwAcbVersion = 58;
inline constexpr size_t kInitFwTaskTimeout = 60;
inline constexpr size_t kInitFwFirstBurst = 62;
inline constexpr size_t kInitFwTime2Wait = 64;
inline constexpr size_t kInitFwTime2Retain = 66;
inline constexpr size_t kInitFwMaxR2t = 68;
inline constexpr size_t kInitFwKeepAlive = 70;
inline constexpr size_t kInitFwPort = 72;
inline constexpr size_t kInitFwMaxBurst = 74;
inline constexpr size_t kInitFwIp = 80;
inline constexpr size_t kInitFwIpState = 86;
inline constexpr size_t kInitFwMask = 96;
inline constexpr size_t kInitFwGateway = 112;
inline constexpr size_t kInitFwAlias = 144;
inline constexpr size_t kInitFwIsnsIp = 224;
inline constexpr size_t kInitFwName = 256;  // 224 characters
inline constexpr size_t kInitFwNameSize = 224;
inline constexpr size_t kInitFwMarker = 512;
inline constexpr uint32_t kInitFwMarkerValue = 0x11BEAD5A;
inline constexpr size_t kInitFwIpv6Port = 516;
inline constexpr uint8_t kAddressValid = 5;

// Target entry (512 bytes) and the 552-byte RAM record around it.
inline constexpr size_t kDdbSize = 512;
inline constexpr size_t kDdbOptions = 0;
inline constexpr size_t kDdbPort = 40;
inline constexpr size_t kDdbIp = 48;
inline constexpr size_t kDdbName = 192;  // 224 characters
inline constexpr size_t kDdbLink = 448;
inline constexpr size_t kDdbChapIndex = 450;
inline constexpr size_t kDdbMarker = 508;
inline constexpr size_t kDdbSizeWord = 510;
inline constexpr uint16_t kDdbMarkerValue = 0x9034;
inline constexpr uint16_t kDdbOptionDisabled = 0x8;
inline constexpr uint16_t kDdbOptionIpv6 = 0x100;
inline constexpr size_t kRamDdbSize = 552;
inline constexpr size_t kRamDdbTarget = 0;
inline constexpr size_t kRamDdbValidCount = 4;
inline constexpr size_t kRamDdbNext = 8;
inline constexpr size_t kRamDdbState = 12;
inline constexpr size_t kRamDdbEntry = 40;
inline constexpr size_t kMailboxDdbReplySize = 528;  // 64 + 464: the entry from byte 64

// Target states.
enum TargetState : uint32_t {
  kTargetUnassigned = 0,
  kTargetNoConnection = 1,
  kTargetSessionActive = 4,
};

// CHAP entry in flash (364 bytes).
inline constexpr size_t kChapEntrySize = 364;
inline constexpr size_t kChapMarker = 362;
inline constexpr uint16_t kChapFree = 0xFFEE;

// SCSI pass-through record: a 306-byte header and the data.
inline constexpr size_t kScsiHeaderSize = 306;
inline constexpr size_t kScsiBus = 0;
inline constexpr size_t kScsiTarget = 2;
inline constexpr size_t kScsiLun = 4;
inline constexpr size_t kScsiDirection = 16;
inline constexpr size_t kScsiCdbLength = 17;
inline constexpr size_t kScsiCdb = 18;
inline constexpr size_t kScsiSense = 50;
inline constexpr size_t kScsiSenseSize = 256;
inline constexpr uint8_t kScsiDataIn = 1;
inline constexpr uint8_t kScsiDataOut = 2;
inline constexpr uint32_t kDetailCheckCondition = 0x2;

// Driver logout record (12 bytes).
inline constexpr size_t kLogoutSize = 12;
inline constexpr size_t kLogoutTarget = 0;
inline constexpr size_t kLogoutOption = 4;
inline constexpr uint16_t kLogoutSession = 2;

// Event registration and events.
inline constexpr size_t kAenRegisterSize = 16;
inline constexpr uint32_t kAenOff = 0xFFFFFFFF;
inline constexpr size_t kAenEventSize = 32;
inline constexpr size_t kAenReplySize = 8192;

// DCBX TLV request (mailbox words, status words and TLV data).
inline constexpr size_t kDcbxCommand = 0;
inline constexpr size_t kDcbxSelector = 4;
inline constexpr size_t kDcbxStatus = 32;
inline constexpr size_t kDcbxControl1 = 36;
inline constexpr size_t kDcbxControl2 = 40;
inline constexpr size_t kDcbxTlvLength = 48;
inline constexpr size_t kDcbxData = 64;

// Flash layout table of a converged adapter.
inline constexpr uint32_t kLayoutHeaderAddress = 0x3F1000;
inline constexpr uint32_t kLayoutEntriesAddress = 0x3F1008;
inline constexpr size_t kLayoutEntrySize = 16;
inline constexpr uint16_t kLayoutVersion = 1;

// The closed library's device information record (388 bytes) is described by the shared
// closed-library header; the SendTargets result record (304 bytes) likewise.

}  // namespace wire
