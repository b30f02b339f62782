// The seven parameter sets an import copies from a parsed port record onto a loaded port, their
// table `Parameters`, the order in which an import applies them and commits, and the release of
// parsed records. The sets change only the destination's in-memory copies and raise its marks;
// only the target set writes to the adapter at once (the removal of the old targets).
#pragma once

#include <cstdint>
#include <string_view>

#include "hostconfig/parsed_ports.h"
#include "ports/port_record.h"

/// The network choices of an interactive import.
struct importNetOptions_t {
  uint32_t ipv4Choice;      ///< kImportTurnOnDhcp or kImportCopyAddresses; others do neither
  uint32_t ipv6AutoConfig;  ///< 1: set IPv6 address auto-configuration; 0: copy the addresses
};
inline constexpr uint32_t kImportTurnOnDhcp = 1;
inline constexpr uint32_t kImportCopyAddresses = 2;
/// The answers before the user gives any.
inline constexpr importNetOptions_t kImportNetDefaults{kImportCopyAddresses, 0};

/// A set function: copies its part of `source` into `destination` and raises the marks. 0, or for
/// the target set the failure that ended the import of this port before anything was removed or
/// the removal's failure (122). Options are read by the network set only; null means none.
using ImportSetFn = int32_t (*)(hbaEntry_t* destination, const hbaEntry_t* source,
                                const importNetOptions_t* options);

/// One row of `Parameters`.
struct importParam_t {
  uint32_t index;
  const char* label;
  ImportSetFn set;
  uint32_t selected;  ///< 1 when the current import applies the set; every import clears all
};

// The rows, in table order.
enum ImportSet : uint32_t {
  kImportHbaLevel = 0,
  kImportNetwork = 1,
  kImportIscsiName = 2,
  kImportFirmware = 3,
  kImportChap = 4,
  kImportTargets = 5,
  kImportBoot = 6,
};
inline constexpr uint32_t kImportSetCount = 7;
/// The letter of each row, in table order; a request is "A" alone or distinct letters of these.
inline constexpr std::string_view kImportSetLetters = "HNIFCTB";
/// The last row committed before the target and boot sets.
inline constexpr uint32_t kImportFirstCommitAfter = kImportChap;

/// The row of a letter, or kImportSetCount for any other character.
constexpr uint32_t importSetOfLetter(char letter) {
  const size_t at = kImportSetLetters.find(letter);
  return at == std::string_view::npos ? kImportSetCount : static_cast<uint32_t>(at);
}

/// The process-wide table: H "HBA Level Settings", N "Network Settings", I "iSCSI Name",
/// F "Firmware Settings", C "CHAP Table", T "Target Settings (required if Boot Settings is
/// needed)", B "Boot Settings".
extern importParam_t Parameters[kImportSetCount];

/// Clears the selected word of every row.
void hbaImport_clearSelection();

/// How an import commits a port: the instance in, the commit's result out.
using ImportCommitFn = int32_t (*)(uint32_t instance);

/// Applies the selected rows to one destination in table order; right after row C, when any of
/// rows H to C ran, commits; a failed commit (or a failing set) ends this port's import with its
/// result and rows T and B are not applied; after row B commits once more and returns that
/// result.
int32_t hbaImport_applySelection(hbaEntry_t* destination, const hbaEntry_t* source,
                                 const importNetOptions_t* options, ImportCommitFn commit);

/// H: the adapter-level Alias, TCPMaxWindowSize, FragReassTimeout and ReservedTCPConfig; raises
/// the adapter-level mark, and on a converged port the alias mark so that the alias is written.
/// 0.
int32_t hbaImport_setHbaLevelParams(hbaEntry_t* destination, const hbaEntry_t* source,
                                    const importNetOptions_t* options);
/// N: TCPOptions bits kImportNetworkTcpBits; IPv4 addresses by the options (copied without
/// options or outside interactive mode); primary DNS and SLP addresses; iSNS address, automatic
/// and perform bits and port where iSNS is supported; TCPWindowScaleFactor; the IPv6 settings when
/// both ports have IPv6. Addresses are copied with their type word (an IPv6 iSNS server stays
/// IPv6). Raises the image mark to at least IFW_MOD_ACB and, with iSNS, `isnsModified`. 0.
int32_t hbaImport_setNetworkSettings(hbaEntry_t* destination, const hbaEntry_t* source,
                                     const importNetOptions_t* options);
/// I: where iSNS is supported, the first kImportNameChars characters of the iSCSI name and a
/// terminating zero; raises the image mark to at least IFW_MOD_ACB. Elsewhere nothing. 0.
int32_t hbaImport_setiSCSIName(hbaEntry_t* destination, const hbaEntry_t* source,
                               const importNetOptions_t* options);
/// F: the firmware options, versions, MTU, TCI, ZIO, alias, DeviceInfo whole (but the DHCP bit
/// stays as it stands when row N is selected: the user's answer holds), TCPWindowScaleFactor, the
/// H values with H's marks, and the IPv6 firmware values when both ports have IPv6. Raises the
/// image mark to IFW_MOD_INITFW (no set ever lowers it). 0.
int32_t hbaImport_setFirmwareSettings(hbaEntry_t* destination, const hbaEntry_t* source,
                                      const importNetOptions_t* options);
/// C: deletes every destination entry (the Link word kept, CHAP switched off for the targets that
/// use it), then copies every source entry whole, secrets as read (the file holds none); marks
/// the entries and the table; the conversion mark becomes 0. An entry that cannot be allocated is
/// left out. 0.
int32_t hbaImport_setChapTable(hbaEntry_t* destination, const hbaEntry_t* source,
                               const importNetOptions_t* options);
/// T: first `hbaImport_checkBeforeTargetRemoval` (the boot question asked only without options,
/// that is outside the interactive import); a refusal is returned with nothing removed. Then the
/// destination's targets are marked unassigned and written at once; a failed removal gives 122
/// and reads the table again from the adapter, so that no removal waits for a later save. Then
/// every source slot is copied whole and marked modified, every other slot emptied, and every
/// logout mark cleared. 0 on success.
int32_t hbaImport_setTargetSettings(hbaEntry_t* destination, const hbaEntry_t* source,
                                    const importNetOptions_t* options);
/// B: the boot flags, targets and LUNs, the DHCP vendor and alternate client IDs by their lengths
/// (a length above kImportDhcpIdMax counts as that much), the two DHCP words; raises the boot
/// mark. 0.
int32_t hbaImport_setBootSettings(hbaEntry_t* destination, const hbaEntry_t* source,
                                  const importNetOptions_t* options);

/// The tests the commit makes, made before the target set removes anything: write privilege
/// (169), the ZIO count (100), an address the port can run with (105), and the commit's boot
/// question while boot is enabled. 0 when the removal may go ahead; kImportDeclined when the user
/// answers no (the import of the port then ends with 0, nothing written). A yes holds for the
/// commits of this import. `commitsAsk` false (commits without the save questions, as the
/// interactive import makes them): the boot warning is shown and nothing asked, as the commit does.
int32_t hbaImport_checkBeforeTargetRemoval(hbaEntry_t* destination, bool commitsAsk = true);
inline constexpr int32_t kImportDeclined = -2;

/// Empties every slot from 0 up to the first empty one, releasing each record with its entries.
void hbaImport_freeHbas(ParsedPorts& records);

/// TCPOptions bits the network set takes from the source.
inline constexpr uint16_t kImportNetworkTcpBits = 0x2B80;
/// The TCPOptions DHCP bit.
inline constexpr uint16_t kImportDhcpBit = 0x200;
/// The iSCSI name characters the name set copies.
inline constexpr uint32_t kImportNameChars = 224;
/// The longest DHCP vendor or alternate client ID the boot set copies.
inline constexpr uint32_t kImportDhcpIdMax = 12;

/// Raises a port image's pending mark to at least `mark`; a higher mark stays.
inline void raiseImageMark(hbaIFW_t& ifw, uint32_t mark) {
  if (ifw.modified < mark) ifw.modified = mark;
}
static_assert(IFW_MOD_NONE < IFW_MOD_ACB && IFW_MOD_ACB < IFW_MOD_INITFW);
