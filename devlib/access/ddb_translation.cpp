// Target entries: the firmware's 512-byte block and `DEVICEENTRYISCSI`, the merge of one entry's
// settings into another, and the copy of a default entry.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "access/device_table.h"
#include "access/field_copy.h"
#include "access/record_translation.h"
#include "base/bytes.h"

namespace {

using namespace fieldcopy;
namespace db = DdbBlock;

/// Fields that need more than a copy.
enum class Rule : uint8_t {
  kPlain,
  kKept,          ///< left alone when reading with the keep-address flag
  kName,          ///< kept; 224 bytes and a terminator in the API record
  kSessionId,     ///< kept; its bytes reversed both ways
  kEntryAddress,  ///< kept; 16 bytes of an IPv6 entry, 4 of an IPv4 one
  kChapIndex,     ///< an index beyond the port's table becomes 0
  kReadOnlyFlags  ///< read into a wider field, never written
};

/// One field of the block. An IPv6 entry keeps its IPv6 settings in the places of the IPv4 ones:
/// `ipv6` names the API field of those, kNoField where both kinds share one.
struct DdbField {
  // Byte offset in the firmware block; the two offsets further down are into `DEVICEENTRYISCSI`.
  // In spite of its name, `ipv4` also serves an IPv6 entry wherever `ipv6` is kNoField.
  uint16_t block;
  Kind kind;
  uint16_t size;
  uint16_t ipv4;
  uint16_t ipv6 = kNoField;
  Rule rule = Rule::kPlain;
};

#define AT(member) uint16_t(offsetof(DEVICEENTRYISCSI, member))

// A row with two API offsets lets one place in the block feed either of two fields: the two bytes
// at kTCPOptions go to `DeviceInfo.IPv6TCPOptions` for an IPv6 entry and to
// `DeviceInfo.TCPOptions` otherwise. The field of the other kind is not touched.
constexpr DdbField kDdbFields[] = {
    {db::kOptions, Kind::kU16, 2, AT(Options)},
    {db::kExeThrottle, Kind::kU16, 2, AT(DeviceInfo.exeThrottle)},
    {db::kExeCount, Kind::kU16, 2, AT(exeCount)},
    {db::kRetryCount, Kind::kU8, 1, AT(DeviceInfo.retryCount)},
    {db::kRetryDelay, Kind::kU8, 1, AT(DeviceInfo.retryDelay)},
    {db::kISCSIOptions, Kind::kU16, 2, AT(DeviceInfo.iSCSIOptions)},
    {db::kTCPOptions, Kind::kU16, 2, AT(DeviceInfo.TCPOptions), AT(DeviceInfo.IPv6TCPOptions)},
    {db::kIPOptions, Kind::kU16, 2, AT(DeviceInfo.IPOptions), AT(DeviceInfo.IPv6Options)},
    {db::kMaxRxDataSegmentLen, Kind::kU16, 2, AT(DeviceInfo.MaxRxDataSegmentLen)},
    {db::kMaxTxDataSegmentLen, Kind::kU16, 2, AT(MaxTxDataSegmentLen)},
    {db::kFirstBurstSize, Kind::kU16, 2, AT(DeviceInfo.firstBurstSize)},
    {db::kDefaultTime2Wait, Kind::kU16, 2, AT(DeviceInfo.DefaultTime2Wait)},
    {db::kDefaultTime2Retain, Kind::kU16, 2, AT(DeviceInfo.DefaultTime2Retain)},
    {db::kMaxOutstandingR2T, Kind::kU16, 2, AT(DeviceInfo.maxOutstandingR2T)},
    {db::kKeepAliveTimeout, Kind::kU16, 2, AT(DeviceInfo.keepAliveTimeout)},
    {db::kInitiatorSessID, Kind::kBytes, 6, AT(InitiatorSessID), kNoField, Rule::kSessionId},
    {db::kTargetSessID, Kind::kU16, 2, AT(TargetSessID)},
    {db::kPortNumber, Kind::kU16, 2, AT(DeviceInfo.portNumber), AT(DeviceInfo.IPv6PortNumber)},
    {db::kMaxBurstSize, Kind::kU16, 2, AT(DeviceInfo.maxBurstSize)},
    {db::kTaskMngmntTimeout, Kind::kU16, 2, AT(DeviceInfo.taskMngmntTimeout)},
    {db::kFlags, Kind::kU16, 2, AT(ReservedFlags), kNoField, Rule::kReadOnlyFlags},
    {db::kIPAddr, Kind::kBytes, 16, AT(EntryInfo.IPAddr), kNoField, Rule::kEntryAddress},
    {db::kAlias, Kind::kBytes, 32, AT(EntryInfo.Alias), kNoField, Rule::kKept},
    {db::kTargetAddr, Kind::kBytes, 32, AT(DeviceInfo.targetAddr), kNoField, Rule::kKept},
    {db::kMaxSegmentSize, Kind::kU16, 2, AT(MaxSegmentSize)},
    {db::kLocalTCPPort, Kind::kU16, 2, AT(LocalTCPPort)},
    {db::kTOS, Kind::kU8, 1, AT(DeviceInfo.IPv4TOS), AT(DeviceInfo.IPv6TrafficClass)},
    {db::kIPv6FlowLabel, Kind::kBytes, 3, AT(DeviceInfo.IPv6FlowLabel)},
    {db::kISCSIName, Kind::kBytes, db::kNameSize, AT(EntryInfo.iSCSIName), kNoField, Rule::kName},
    {db::kIPv6AddrLocal, Kind::kAddress, 16, AT(IPv6AddrLocal)},
    {db::kDDBLink, Kind::kU16, 2, AT(DDBLink)},
    {db::kCHAPTableIndex, Kind::kU16, 2, AT(CHAPTableIndex), kNoField, Rule::kChapIndex},
    {db::kTargetPortalGroupID, Kind::kU16, 2, AT(TargetPortalGroupID)},
    {db::kTxWindowScale, Kind::kU8, 1, AT(DeviceInfo.TCPTxWindowScaleFactor),
     AT(DeviceInfo.IPv6TCPTxWindowScale)},
    {db::kRxWindowScale, Kind::kU8, 1, AT(DeviceInfo.TCPRxWindowScaleFactor),
     AT(DeviceInfo.IPv6TCPRxWindowScale)},
};

/// Before the open has set a port's limit, the smallest CHAP table of any model bounds the index.
constexpr uint32_t kSmallestChapTable = 128;

// A stored limit of 0 or kUnknownWord is no real bound; taken as it stands, 0 would turn every
// index into 0. Both give 128 here, as does a handle outside the table.
uint32_t chapLimit(RVXGT_HANDLE device) {
  const uint32_t limit = isDeviceHandle(device) ? globalDevice[device].maxCHAPEntries : 0;
  return limit == 0 || limit == kUnknownWord ? kSmallestChapTable : limit;
}

// With a limit of 128, index 127 stays and 128 becomes 0. As 0 is within the limit too, the caller
// cannot tell a replaced index from a real 0.
uint16_t boundedChapIndex(uint16_t index, uint32_t limit) { return index < limit ? index : 0; }

bool keptWhenReading(Rule rule) {
  return rule == Rule::kKept || rule == Rule::kName || rule == Rule::kSessionId ||
         rule == Rule::kEntryAddress;
}

// `to` needs at least as many bytes as `from`, and the two must not overlap. Bytes 1 2 3 4 5 6
// become 6 5 4 3 2 1 and a second pass restores them, so reading and writing can share this.
void reverseInto(MutableBytes to, Bytes from) {
  std::reverse_copy(from.begin(), from.end(), to.begin());
}

void fieldToApi(const DdbField& field, uint32_t at, bool ipv6, uint32_t limit, MutableBytes block,
                DEVICEENTRYISCSI* entry) {
  const MutableBytes record = mutableBytesOf(*entry);
  const Place place{block, field.block, field.size, field.kind};
  switch (field.rule) {
    case Rule::kPlain:
    case Rule::kKept:
      toApi(place, record, at);
      break;
    case Rule::kName:
      toApi(place, record, at);
      // A name that fills all 224 bytes of the block brings no terminator. The copy ends at index
      // 223, which leaves index 224 for it.
      entry->EntryInfo.iSCSIName[db::kNameSize] = 0;
      break;
    case Rule::kSessionId:
      reverseInto(record.subspan(at, field.size), block.subspan(field.block, field.size));
      break;
    case Rule::kEntryAddress:
      // The whole address is cleared first, so that the last 12 bytes of an earlier IPv6 address
      // cannot remain behind the 4 bytes of an IPv4 one.
      entry->EntryInfo.IPAddr = ISCSIIPADDR{};
      translatePassthruIP(&entry->EntryInfo.IPAddr, block.data() + field.block,
                          ipv6 ? kIPv6AddressSize : kIPv4AddressSize);
      break;
    case Rule::kChapIndex:
      entry->CHAPTableIndex = boundedChapIndex(ByteReader(block).le16(field.block), limit);
      break;
    case Rule::kReadOnlyFlags:
      // Assigning to the member widens the 16-bit value, so the upper part of the field becomes 0
      // instead of keeping old bits.
      entry->ReservedFlags = ByteReader(block).le16(field.block);
      break;
  }
}

// Writes only the bytes of the given field, so parts of the block that no row covers keep what the
// caller put there. The name goes out as its 224 bytes, without the terminator of the API record.
void fieldToDevice(const DdbField& field, uint32_t at, bool ipv6, uint32_t limit,
                   MutableBytes block, const DEVICEENTRYISCSI* entry) {
  const Bytes record = bytesOf(*entry);
  const Place place{block, field.block, field.size, field.kind};
  ByteWriter writer(block);
  switch (field.rule) {
    case Rule::kPlain:
    case Rule::kKept:
    case Rule::kName:
      toDevice(place, record, at);
      break;
    case Rule::kSessionId:
      reverseInto(block.subspan(field.block, field.size), record.subspan(at, field.size));
      break;
    case Rule::kEntryAddress: {
      const uint32_t size = ipv6 ? kIPv6AddressSize : kIPv4AddressSize;
      const MutableBytes address = block.subspan(field.block, field.size);
      // An IPv4 address fills bytes 0 to 3 and this clears 4 to 15. For an IPv6 entry the range is
      // empty and all 16 bytes come from the copy.
      std::fill(address.begin() + size, address.end(), uint8_t{0});
      copyBytes(address, Bytes(entry->EntryInfo.IPAddr.IPAddress).first(size));
      break;
    }
    case Rule::kChapIndex:
      writer.le16(field.block, boundedChapIndex(entry->CHAPTableIndex, limit));
      break;
    // The block keeps the flags it came with, so one that was read from the device goes back with
    // them unchanged.
    case Rule::kReadOnlyFlags:
      break;
  }
}

}  // namespace

// The caller has to pass valid pointers and a block of the full 512 bytes. Any direction other
// than kToApi writes the block, and then `keepAddress` has no effect: name, alias and address are
// written too.
RVXGT_STATUS translatePassthruDDB(RVXGT_HANDLE device, uint32_t direction, DEVICEENTRYISCSI* entry,
                                  uint8_t* block, uint32_t keepAddress) {
  const MutableBytes bytes(block, db::kSize);
  // The options come from the side that is being read. When the entry is being filled, its own
  // `Options` may still describe an earlier target and would select the wrong set of fields.
  const uint16_t options =
      direction == kToApi ? ByteReader(bytes).le16(db::kOptions) : entry->Options;
  // The option bit alone does not make an entry IPv6: on a port that is not IPv6-capable it is
  // translated as IPv4, with 4 address bytes.
  const bool ipv6 = isIPv6CapablePort(device) && (options & db::kOptionIPv6) != 0;
  const uint32_t limit = chapLimit(device);
  for (const DdbField& field : kDdbFields) {
    const uint32_t at = ipv6 && field.ipv6 != kNoField ? field.ipv6 : field.ipv4;
    if (direction == kToApi) {
      // Skipping leaves the name, alias, addresses and session identifier that the entry already
      // holds.
      if (keepAddress != 0 && keptWhenReading(field.rule)) continue;
      fieldToApi(field, at, ipv6, limit, bytes, entry);
    } else {
      fieldToDevice(field, at, ipv6, limit, bytes, entry);
    }
  }
  return RVXGT_NONE;
}

namespace {

/// A field that the merge copies as it stands.
struct EntryPart {
  uint16_t offset;
  uint16_t size;
};

// `sizeof` does not evaluate its operand, so no entry is built; it gives the declared size of the
// member, whole arrays included.
#define PART(member) \
  EntryPart { AT(member), uint16_t(sizeof(DEVICEENTRYISCSI{}.member)) }

// `Options` has to be in this first group, because the merge reads it back from the destination to
// choose between the IPv6 and IPv4 lists.
constexpr EntryPart kMergedSettings[] = {
    PART(Options),
    PART(exeCount),
    PART(TargetSessID),
    PART(DeviceInfo.exeThrottle),
    PART(DeviceInfo.retryCount),
    PART(DeviceInfo.retryDelay),
    PART(DeviceInfo.iSCSIOptions),
    PART(DeviceInfo.MaxRxDataSegmentLen),
    PART(MaxTxDataSegmentLen),
    PART(DeviceInfo.firstBurstSize),
    PART(DeviceInfo.DefaultTime2Wait),
    PART(DeviceInfo.DefaultTime2Retain),
    PART(DeviceInfo.maxOutstandingR2T),
    PART(DeviceInfo.keepAliveTimeout),
    PART(LocalTCPPort),
    PART(DeviceInfo.maxBurstSize),
    PART(DeviceInfo.taskMngmntTimeout),
};

constexpr EntryPart kMergedIPv6Settings[] = {
    PART(DeviceInfo.IPv6TCPOptions),       PART(DeviceInfo.IPv6Options),
    PART(DeviceInfo.IPv6TrafficClass),     PART(DeviceInfo.IPv6TCPTxWindowScale),
    PART(DeviceInfo.IPv6TCPRxWindowScale), PART(DeviceInfo.IPv6PortNumber),
};

constexpr EntryPart kMergedIPv4Settings[] = {
    PART(DeviceInfo.TCPOptions),
    PART(DeviceInfo.IPOptions),
    PART(DeviceInfo.IPv4TOS),
    PART(DeviceInfo.TCPTxWindowScaleFactor),
    PART(DeviceInfo.TCPRxWindowScaleFactor),
    PART(DeviceInfo.portNumber),
};

/// The identity of the target: left alone with the keep-address flag.
constexpr EntryPart kMergedIdentity[] = {
    PART(EntryInfo.Alias),
    PART(DeviceInfo.targetAddr),
    PART(InitiatorSessID),
};

// Copied for both kinds of entry. The merge then sets `IPv6AddrLocal.Type` and bounds
// `CHAPTableIndex`, and those two steps must follow this copy or it would undo them.
constexpr EntryPart kMergedTail[] = {
    PART(MaxSegmentSize),
    PART(DeviceInfo.IPv6FlowLabel),
    PART(IPv6AddrLocal),
    PART(ReservedFlags),
    PART(DDBLink),
    PART(CHAPTableIndex),
    PART(TargetPortalGroupID),
};

#undef PART

void copyParts(std::span<const EntryPart> parts, DEVICEENTRYISCSI* to,
               const DEVICEENTRYISCSI* from) {
  const MutableBytes target = mutableBytesOf(*to);
  const Bytes source = bytesOf(*from);
  for (const EntryPart& part : parts) {
    copyBytes(target.subspan(part.offset, part.size), source.subspan(part.offset, part.size));
  }
}

}  // namespace

// Fields in none of the copied lists keep the destination's value: merging an IPv4 entry leaves
// the destination's IPv6 port number and options alone. The two entries must be distinct, because
// the destination's address is cleared before the source's is read.
RVXGT_STATUS mergeFlashAndRAMDDB(RVXGT_HANDLE device, DEVICEENTRYISCSI* destination,
                                 const DEVICEENTRYISCSI* source, uint32_t keepAddress) {
  copyParts(kMergedSettings, destination, source);
  // The destination already holds the source's `Options` here, so this tests the kind of the
  // source, not of the entry that was there before.
  const bool ipv6 = isIPv6CapablePort(device) && (destination->Options & db::kOptionIPv6) != 0;
  copyParts(ipv6 ? std::span<const EntryPart>(kMergedIPv6Settings) : kMergedIPv4Settings,
            destination, source);
  if (keepAddress == 0) {
    destination->EntryInfo.IPAddr = ISCSIIPADDR{};
    translatePassthruIP(&destination->EntryInfo.IPAddr, source->EntryInfo.IPAddr.IPAddress,
                        ipv6 ? kIPv6AddressSize : kIPv4AddressSize);
    memcpy(destination->EntryInfo.iSCSIName, source->EntryInfo.iSCSIName, db::kNameSize);
    destination->EntryInfo.iSCSIName[db::kNameSize] = 0;
    copyParts(kMergedIdentity, destination, source);
  }
  copyParts(kMergedTail, destination, source);
  destination->IPv6AddrLocal.Type = kAddressIPv6;
  // An index of 300 taken from the source becomes 0 on a port whose limit is 128.
  destination->CHAPTableIndex = boundedChapIndex(destination->CHAPTableIndex, chapLimit(device));
  return RVXGT_NONE;
}

void translateDefaultDDB(DEVICEENTRYISCSI* destination, const DEVICEENTRYISCSI* source) {
  *destination = *source;
  // The clearing has to follow the assignment, which brings the source's reserved bytes along.
  memset(destination->Reserved0, 0, sizeof destination->Reserved0);
  memset(destination->EntryInfo.Reserved, 0, sizeof destination->EntryInfo.Reserved);
}
