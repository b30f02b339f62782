// The option table: the rows of the command-line options (`-I 2`, `-FWFILE name`, `-PA`), the
// values that interactive operations prompt for, and a few program-wide settings.
//
// The parser stores options into the rows as it meets them; command handlers store their
// positional arguments through the rows' set callbacks, validate them with the check callbacks and
// read the values; menus prompt through the read callbacks. Values persist for the life of the
// process: an option given on one command line stays until a handler or a table clear removes it,
// and the rows of the kept kinds (-P, -I, -U, -PA) survive clears.
//
// Every callback has the signature of the parameter row: read and check take nothing, set takes
// a text, all return 0 or a result code (100 missing or invalid, 110 no such file, 1 from the
// target, LUN, CHAP entry and iSCSI port checks, 201 no value block).
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// The rows, by id (equal to the index).
enum OptionRow : uint32_t {
  kOptHbaParam = 0,  ///< -P: its value is the port firmware-settings table.
  kOptInstance = 1,  ///< -I: the port instance commands operate on; kept across clears.
  kOptCommand = 2,   ///< -C: a command marker; refused by the parser.
  kOptInteractive = kInteractiveModeRow,  ///< -U: "on" while in interactive mode.
  kOptAlias = 4,                          ///< -AL: accepted and never stored.
  kOptFirmwareFile = 5,                   ///< -FWFILE
  kOptTarget = 6,                         ///< -TGT
  kOptLun = 7,                            ///< -LUN
  kOptIpAddress = 8,                      ///< -IP
  kOptCount = 9,                          ///< -CNT
  kOptPause = 10,                         ///< -PA: pause after each display; kept across clears.
  kOptBootcodeFile = 11,                  ///< -BFILE
  kOptChapName = 12,                      ///< -CN: refused by the parser.
  kOptChapSecret = 13,                    ///< -CS: refused by the parser; a secret, never shown.
  kOptChapEntry = 14,                     ///< -CE
  kOptRomFile = 15,                       ///< -ROMFILE
  kOptCrashFile = 16,                     ///< -CRASHFILE
  kOptLoopbackType = 17,                  ///< -EXTLB
  kOptStopOnError = 18,                   ///< -STOP
  kOptRwPattern = 19,                     ///< -RWPAT
  kOptBidi = 20,                          ///< -BIDI
  kOptFieldOutput = 21,                   ///< -FLD: delimited fields instead of labelled lines.
  kOptIpNetmask = 22,                     ///< -IPNM
  kOptIpGateway = 23,                     ///< -IPGW
  kOptIpDns = 24,                         ///< -IPDNS: accepted and ignored.
  kOptOff = 25,                           ///< -OFF
  kOptDhcp = 26,                          ///< -DHCP
  kOptSlpAddress = 27,                    ///< -SLPAD
  kOptIscsiPort = 28,                     ///< -PORT
  kOptIscsiName = 29,                     ///< -INAME
  kOptVendorId = 30,                      ///< -VENDORID
  kOptClientId = 31,                      ///< -CLIENTID
  kOptBootcodeMode = 32,                  ///< -BOOTCODEMODE
  kOptRestoreDefaults = 33,               ///< -RESTOREDEFAULTS: letters, upper-cased when stored.
  kOptImportParams = 34,                  ///< -IMPORTPARAMS: letters.
  kOptSaveFile = 35,                      ///< -SAVEFILE
  kOptSourceHba = 36,                     ///< -SOURCEHBA
  kOptHbaAlias = 37,                      ///< Pending adapter-level alias; not an option.
  kOptHbaTcpMaxWindow = 38,               ///< Pending adapter-level TCP window; not an option.
  kOptSourceAddrType = 39,                ///< -SRCADD
  kOptPacketSize = 40,                    ///< -PSIZE
  kOptV6AddressFlag = 41,                 ///< -V6ADDRFLAG
  kOptIpLinkLocal = 42,                   ///< -IPLL
  kOptIpRoutable0 = 43,                   ///< -IPR0
  kOptIpRoutable1 = 44,                   ///< -IPR1
  kOptIpRouter = 45,                      ///< -IPRR
  kOptHbaFragReassTimeout = 46,           ///< Pending adapter-level timeout; not an option.
  kOptDisableIPv4 = 47,                   ///< -DISN4
  kOptDisableIPv6 = 48,                   ///< -DISN6
  kOptHbaReservedTcpConfig = 49,          ///< Pending adapter-level TCP config; not an option.
  kOptIsnsPort = 50,                      ///< -ISNSPORT
  kOptIpLinkLocalAuto = 51,               ///< -IPLLA
  kOptIpRoutableAuto = 52,                ///< -IPR01A
  kOptIpRouterAuto = 53,                  ///< -IPRRA
  kOptIPv4Dhcp = 54,                      ///< -IPV4DHCP
  kOptTargetInstance = 55,                ///< -STINST
  kOptNvramFile = 56,                     ///< -NVRAMFILE; also holds the value of -COREDUMP.
  kOptDestinationList = 57,               ///< -LISTOFDESTINATIONHBA
  kOptCoreDump = 58,                      ///< -COREDUMP: never holds a value of its own.
  kOptHbaDelayedAck = 59,                 ///< Pending adapter-level delayed ACK; not an option.
  kOptAutoNeg = 60,                       ///< -AUTONEG
  kOptLinkSpeed = 61,                     ///< -LNKSPD
  kOptFlowControl = 62,                   ///< -FLOW
  kOptConnErrFile = 63,                   ///< -CEFILE
  kOptChapEntryInHex = 64,                ///< -CEINHEX
  kOptResetNoReset = 65,                  ///< -RESNORES
  kOptRowCount = 66,
};

/// The table's records: the rows, the end row ("-y"), a second end record ("-z") that no walk
/// reaches, and empty records.
inline constexpr uint32_t kOptionTableSlots = 80;
extern paramEntry_t paramTable[kOptionTableSlots];

/// Raised by the -I prompt, which counts ports from 1; tells the instance check to subtract 1.
/// Lowered when the prompt returns and by every instance check.
extern uint32_t g_userSetFlag;

// Limits of the rows' checks.
inline constexpr int32_t kPortSlots = 32;  ///< Instances 0 to 31.
inline constexpr int32_t kTargetIdLimit = 512;
inline constexpr int32_t kPacketSizeMax = 64000;
inline constexpr int32_t kIscsiPortMax = 65535;
inline constexpr uint32_t kVendorIdChars = 8;
inline constexpr uint32_t kClientIdChars = 7;

/// Results of the port-list parser.
inline constexpr uint32_t kPortListAll = 0xAAAAAAAA;
inline constexpr uint32_t kPortListInvalid = 0xEEEEEEEE;
/// The longest port list text read; a longer one is refused, never cut.
inline constexpr uint32_t kPortListChars = 160;

// The callbacks shared by most rows. Each acts on the row named by its template argument.

/// Prompts for the row ("%s : ") and stores and checks the answer.
template <uint32_t kRow>
uint32_t promptOption() {
  return FW_readParamValue(paramTable, kRow);
}

/// Stores `text` into `row` by the row's kind. A refused text leaves the row without a value, so
/// that no later command takes the zero of a refused number for one that was given.
uint32_t storeOptionText(uint32_t row, const char* text);
template <uint32_t kRow>
uint32_t storeOption(const char* text) {
  return storeOptionText(kRow, text);
}

/// 0 when the row holds a value, else `kMissing`.
template <uint32_t kRow, uint32_t kMissing = kParamInvalid>
uint32_t optionPresent() {
  return paramTable[kRow].value != nullptr ? kParamOk : kMissing;
}

/// The number a number row holds (0 while it holds none).
int64_t optionNumber(uint32_t row);

/// 0 when the number row holds a value from `kMin` to `kMax`, else `kFail`.
template <uint32_t kRow, int64_t kMin, int64_t kMax, uint32_t kFail = kParamInvalid>
uint32_t optionInRange() {
  if (paramTable[kRow].value == nullptr) return kFail;
  const int64_t number = optionNumber(kRow);
  return number >= kMin && number <= kMax ? kParamOk : kFail;
}

/// 0 when the text row holds a value of at most `kChars` characters, else 100.
uint32_t optionTextFits(uint32_t row, uint32_t chars);
template <uint32_t kRow, uint32_t kChars>
uint32_t optionTextWithin() {
  return optionTextFits(kRow, kChars);
}

/// 100 when the file row holds no name, 110 when the named file cannot be found, else 0.
uint32_t optionFileExists(uint32_t row);
template <uint32_t kRow>
uint32_t optionNamesFile() {
  return optionFileExists(kRow);
}

/// Does nothing and returns 0: the callbacks of the rows that are accepted and ignored.
uint32_t ignoreOption();
uint32_t ignoreOptionText(const char* text);

// Port instance (-I).

/// Raises g_userSetFlag, prompts for the instance (counted from 1) and lowers the flag again.
uint32_t readInstParam();
/// Stores the instance text (decimal digits only); 100 for null or another text.
uint32_t setInstParam(const char* text);
/// 100 when the row holds no instance, or when the instance (less 1 for a typed one) lies outside
/// 0 to 31. Lowers g_userSetFlag.
uint32_t checkInstParam();
/// Stores `instance` as decimal text and returns checkInstParam. No caller.
uint32_t setInstParamInt(uint32_t instance);

// Program state.

/// Pause after each display: a text beginning with "on" requests it, "off" withdraws it, anything
/// else (null included) changes nothing. Returns the store's result, or 0.
uint32_t setPause(const char* text);
/// 0 when pause after each display is requested, else 100.
uint32_t checkPause();
uint32_t setFieldOutput(const char* text);
/// 0 when field output is requested, else 100.
uint32_t checkFieldOutput();

/// The port-setting dialog, the read callback of -P: asks for a setting of the table that row 0
/// holds and a value, stores it through the setting's set callback and checks it, until an empty
/// line or the end of input. Returns 0.
uint32_t readHBAParam();

// Rows with checks of their own.

/// Upper-cases the letters and stores them.
uint32_t app_setRestoreDefaults(const char* text);
/// "A" alone, or distinct letters out of F, N, I, T, C, V; else 100.
uint32_t app_checkRestoreDefaults();
/// "A" alone, or distinct upper-case letters out of H, F, N, I, T, C, B, with B only beside T.
uint32_t app_checkImportHba();
/// Parses a port list into `ports`: kPortListAll for "all" in any case; 0 for one or more port
/// numbers separated by ',' or ';' (blanks around a number allowed, empty fields skipped);
/// kPortListInvalid for a null, empty or longer text, a field that is not a number up to
/// 2147483647 (blanks alone included), or more numbers than `capacity`.
uint32_t app_ALL_or_numberS(const char* text, uint32_t* ports, uint32_t capacity);
/// 0 when the row holds "all" or a valid list of at most 32 ports, else 100.
uint32_t app_checkListOfDestinationHba();
/// 0 when the speed is "100" or "10" with auto-negotiation off; 100 otherwise.
uint32_t checkLinkspeed();
/// 100 while the row holds no boot mode.
uint32_t app_checkBootcodeMode();
/// "reset" or "noreset" in any case, else 100.
uint32_t checkFW_RESET_NORESET();

// -COREDUMP shares the value of -NVRAMFILE.
uint32_t readCoreFile();
uint32_t setCoreFile(const char* text);
uint32_t checkCoreFile();

/// Runs the -SRCADD check; on success stores its value. Returns the check's result. No caller.
uint32_t app_getSRCADDfromParamTable(uint32_t* type);
/// The -ISNSPORT value, or kNoIsnsPort when its check fails. No caller.
inline constexpr uint32_t kNoIsnsPort = 0xFFFFFFFF;
uint32_t app_getISNSPORT();

// The named callbacks of the rows. Those of the shared pattern are constants of the templates
// above; the table installs exactly these.
inline constexpr ParamSetFn setHBAParam = ignoreOptionText;
inline constexpr ParamCheckFn checkHBAParam = ignoreOption;
inline constexpr ParamReadFn readAliasParam = ignoreOption;
inline constexpr ParamSetFn setAliasParam = ignoreOptionText;
inline constexpr ParamCheckFn checkAliasParam = ignoreOption;

inline constexpr ParamReadFn readFWFile = promptOption<kOptFirmwareFile>;
inline constexpr ParamSetFn setFWFile = storeOption<kOptFirmwareFile>;
inline constexpr ParamCheckFn checkFWFile = optionNamesFile<kOptFirmwareFile>;

inline constexpr ParamReadFn readTGT = promptOption<kOptTarget>;
inline constexpr ParamSetFn setTGT = storeOption<kOptTarget>;
inline constexpr ParamCheckFn checkTGT = optionInRange<kOptTarget, 0, kTargetIdLimit - 1, 1>;

inline constexpr ParamReadFn readLun = promptOption<kOptLun>;
inline constexpr ParamSetFn setLun = storeOption<kOptLun>;
inline constexpr ParamCheckFn checkLun = optionPresent<kOptLun, 1>;

inline constexpr ParamReadFn readIPADDR = promptOption<kOptIpAddress>;
inline constexpr ParamSetFn setIPADDR = storeOption<kOptIpAddress>;
inline constexpr ParamCheckFn checkIPADDR = optionPresent<kOptIpAddress>;

inline constexpr ParamReadFn readCount = promptOption<kOptCount>;
inline constexpr ParamSetFn setCount = storeOption<kOptCount>;
inline constexpr ParamCheckFn checkCount = optionPresent<kOptCount>;

inline constexpr ParamReadFn readBootcodeFile = promptOption<kOptBootcodeFile>;
inline constexpr ParamSetFn setBootcodeFile = storeOption<kOptBootcodeFile>;
inline constexpr ParamCheckFn checkBootcodeFile = optionNamesFile<kOptBootcodeFile>;

inline constexpr ParamReadFn readCHAPEntryParam = promptOption<kOptChapEntry>;
inline constexpr ParamSetFn setCHAPEntryParam = storeOption<kOptChapEntry>;
inline constexpr ParamCheckFn checkCHAPEntryParam = optionPresent<kOptChapEntry, 1>;

inline constexpr ParamReadFn readROMFile = promptOption<kOptRomFile>;
inline constexpr ParamSetFn setROMFile = storeOption<kOptRomFile>;
inline constexpr ParamCheckFn checkROMFile = optionNamesFile<kOptRomFile>;

inline constexpr ParamReadFn readCrashFile = promptOption<kOptCrashFile>;
inline constexpr ParamSetFn setCrashFile = storeOption<kOptCrashFile>;
inline constexpr ParamCheckFn checkCrashFile = optionPresent<kOptCrashFile>;

inline constexpr ParamReadFn readLBType = promptOption<kOptLoopbackType>;
inline constexpr ParamSetFn setLBType = storeOption<kOptLoopbackType>;
inline constexpr ParamCheckFn checkLBType = optionPresent<kOptLoopbackType>;

inline constexpr ParamSetFn setStop = storeOption<kOptStopOnError>;
inline constexpr ParamCheckFn checkStop = optionPresent<kOptStopOnError>;

inline constexpr ParamReadFn readrwPat = promptOption<kOptRwPattern>;  // not installed
inline constexpr ParamSetFn setrwPat = storeOption<kOptRwPattern>;
inline constexpr ParamCheckFn checkrwPat = optionInRange<kOptRwPattern, 1, 4>;

inline constexpr ParamSetFn setBIDI = storeOption<kOptBidi>;
inline constexpr ParamCheckFn checkBIDI = optionPresent<kOptBidi>;

inline constexpr ParamReadFn readIPNM = promptOption<kOptIpNetmask>;
inline constexpr ParamSetFn setIPNM = storeOption<kOptIpNetmask>;
inline constexpr ParamCheckFn checkIPNM = optionPresent<kOptIpNetmask>;

inline constexpr ParamReadFn readAPP_IPGW = promptOption<kOptIpGateway>;
inline constexpr ParamSetFn setAPP_IPGW = storeOption<kOptIpGateway>;
inline constexpr ParamCheckFn checkAPP_IPGW = optionPresent<kOptIpGateway>;

inline constexpr ParamReadFn readIPDNS_obsolete = ignoreOption;
inline constexpr ParamSetFn setIPDNS_obsolete = ignoreOptionText;
inline constexpr ParamCheckFn checkIPDNS_obsolete = ignoreOption;

inline constexpr ParamSetFn setOff = storeOption<kOptOff>;
inline constexpr ParamCheckFn checkOff = optionPresent<kOptOff>;
inline constexpr ParamSetFn setDHCP = storeOption<kOptDhcp>;
inline constexpr ParamCheckFn checkDHCP = optionPresent<kOptDhcp>;
inline constexpr ParamSetFn setSLP = storeOption<kOptSlpAddress>;
inline constexpr ParamCheckFn checkSLP = optionPresent<kOptSlpAddress>;

inline constexpr ParamSetFn app_setPORT = storeOption<kOptIscsiPort>;
inline constexpr ParamCheckFn app_checkPORT = optionPresent<kOptIscsiPort, 1>;
inline constexpr ParamSetFn app_setINAME = storeOption<kOptIscsiName>;
inline constexpr ParamCheckFn app_checkINAME = optionPresent<kOptIscsiName>;
inline constexpr ParamSetFn app_setVendorID = storeOption<kOptVendorId>;
inline constexpr ParamCheckFn app_checkVendorID = optionTextWithin<kOptVendorId, kVendorIdChars>;
inline constexpr ParamSetFn app_setAltClientID = storeOption<kOptClientId>;
inline constexpr ParamCheckFn app_checkAltClientID = optionTextWithin<kOptClientId, kClientIdChars>;
inline constexpr ParamSetFn app_setBootcodeMode = storeOption<kOptBootcodeMode>;
inline constexpr ParamSetFn app_setImportHba = storeOption<kOptImportParams>;
inline constexpr ParamSetFn app_setSaveHost = storeOption<kOptSaveFile>;
inline constexpr ParamSetFn app_setSourceHba = storeOption<kOptSourceHba>;
inline constexpr ParamCheckFn app_checkSourceHba = ignoreOption;

inline constexpr ParamSetFn app_setSRCADD = storeOption<kOptSourceAddrType>;
inline constexpr ParamCheckFn app_checkSRCADD = optionInRange<kOptSourceAddrType, 0, 3>;

inline constexpr ParamReadFn readPacketSize = promptOption<kOptPacketSize>;
inline constexpr ParamSetFn setPacketSize = storeOption<kOptPacketSize>;
inline constexpr ParamCheckFn checkPacketSize = optionInRange<kOptPacketSize, 1, kPacketSizeMax>;

inline constexpr ParamReadFn readv6AddressFlag = promptOption<kOptV6AddressFlag>;
inline constexpr ParamSetFn setv6AddressFlag = storeOption<kOptV6AddressFlag>;
inline constexpr ParamCheckFn checkv6AddressFlag = optionInRange<kOptV6AddressFlag, 0, 3>;

inline constexpr ParamReadFn readIPLL = promptOption<kOptIpLinkLocal>;
inline constexpr ParamSetFn setIPLL = storeOption<kOptIpLinkLocal>;
inline constexpr ParamCheckFn checkIPLL = optionPresent<kOptIpLinkLocal>;
inline constexpr ParamReadFn readIPR0 = promptOption<kOptIpRoutable0>;
inline constexpr ParamSetFn setIPR0 = storeOption<kOptIpRoutable0>;
inline constexpr ParamCheckFn checkIPR0 = optionPresent<kOptIpRoutable0>;
inline constexpr ParamReadFn readIPR1 = promptOption<kOptIpRoutable1>;
inline constexpr ParamSetFn setIPR1 = storeOption<kOptIpRoutable1>;
inline constexpr ParamCheckFn checkIPR1 = optionPresent<kOptIpRoutable1>;
inline constexpr ParamReadFn readIPRR = promptOption<kOptIpRouter>;
inline constexpr ParamSetFn setIPRR = storeOption<kOptIpRouter>;
inline constexpr ParamCheckFn checkIPRR = optionPresent<kOptIpRouter>;

inline constexpr ParamSetFn setDISABLE_NETIPV4 = storeOption<kOptDisableIPv4>;
inline constexpr ParamCheckFn checkDISABLE_NETIPV4 = optionPresent<kOptDisableIPv4>;
inline constexpr ParamSetFn setDISABLE_NETIPV6 = storeOption<kOptDisableIPv6>;
inline constexpr ParamCheckFn checkDISABLE_NETIPV6 = optionPresent<kOptDisableIPv6>;

inline constexpr ParamReadFn app_readISNSPORT = promptOption<kOptIsnsPort>;
inline constexpr ParamSetFn app_setISNSPORT = storeOption<kOptIsnsPort>;
inline constexpr ParamCheckFn app_checkISNSPORT = optionInRange<kOptIsnsPort, 0, kIscsiPortMax>;

inline constexpr ParamSetFn setIPLLA = storeOption<kOptIpLinkLocalAuto>;
inline constexpr ParamCheckFn checkIPLLA = optionPresent<kOptIpLinkLocalAuto>;
inline constexpr ParamSetFn setIPR01A = storeOption<kOptIpRoutableAuto>;
inline constexpr ParamCheckFn checkIPR01A = optionPresent<kOptIpRoutableAuto>;
inline constexpr ParamSetFn setIPRRA = storeOption<kOptIpRouterAuto>;
inline constexpr ParamCheckFn checkIPRRA = optionPresent<kOptIpRouterAuto>;
inline constexpr ParamSetFn setIPV4DHCP = storeOption<kOptIPv4Dhcp>;
inline constexpr ParamCheckFn checkIPV4DHCP = optionPresent<kOptIPv4Dhcp>;

inline constexpr ParamReadFn readTGTINSTANCE = promptOption<kOptTargetInstance>;
inline constexpr ParamSetFn setTGTINSTANCE = storeOption<kOptTargetInstance>;
inline constexpr ParamCheckFn checkTGTINSTANCE =
    optionInRange<kOptTargetInstance, 0, kTargetIdLimit - 1>;

inline constexpr ParamReadFn readNVRAMFile = promptOption<kOptNvramFile>;
inline constexpr ParamSetFn setNVRAMFile = storeOption<kOptNvramFile>;
inline constexpr ParamCheckFn checkNVRAMFile = ignoreOption;

inline constexpr ParamSetFn app_setListOfDestinationHba = storeOption<kOptDestinationList>;

inline constexpr ParamSetFn setAutoNeg = storeOption<kOptAutoNeg>;
inline constexpr ParamCheckFn checkAutoNeg = optionPresent<kOptAutoNeg>;
inline constexpr ParamSetFn setLinkspeed = storeOption<kOptLinkSpeed>;
inline constexpr ParamSetFn setFlowCntl = storeOption<kOptFlowControl>;
inline constexpr ParamCheckFn checkFlowCntl = optionPresent<kOptFlowControl>;

inline constexpr ParamReadFn readConnErrFile = promptOption<kOptConnErrFile>;
inline constexpr ParamSetFn setConnErrFile = storeOption<kOptConnErrFile>;
inline constexpr ParamCheckFn checkConnErrFile = optionPresent<kOptConnErrFile>;

inline constexpr ParamReadFn readCHAPEntryParam_INHEX = promptOption<kOptChapEntryInHex>;
inline constexpr ParamSetFn setCHAPEntryParam_INHEX = storeOption<kOptChapEntryInHex>;
inline constexpr ParamCheckFn checkCHAPEntryParam_INHEX = optionInRange<kOptChapEntryInHex, 0, 1>;

inline constexpr ParamReadFn readFW_RESET_NORESET = promptOption<kOptResetNoReset>;
inline constexpr ParamSetFn setFW_RESET_NORESET = storeOption<kOptResetNoReset>;

// Callbacks of the command-marker row that the table does not install; nothing calls them.
inline constexpr ParamReadFn readCmdParam = promptOption<kOptCommand>;
inline constexpr ParamSetFn setCmdParam = storeOption<kOptCommand>;
inline constexpr ParamCheckFn checkCmdParam = optionPresent<kOptCommand>;
