// The section table of the host-configuration reader.
#include "hostconfig/host_reader.h"
#include "hostconfig/reader_state.h"

const importSection_t SectionNames[kSectionCount + 1] = {
    {kSectionHost, "Host", hbaImport_HostHandler, kOpenRoot, nullptr},
    {kSectionHba, "hba", hbaImport_hbaHandler, kOpenHba, &kHbaLayout},
    {kSectionPort, "port", hbaImport_portHandler, kOpenNewRecord, &kPortLayout},
    {kSectionInitFW, "InitFW", hbaImport_InitFWHandler, kOpenFromParent, nullptr},
    {kSectionDeviceInfo, "DeviceInfo", hbaImport_DeviceInfoHandler, kOpenFromParent, nullptr},
    {kSectionISNSConfig, "iSNSConfig", hbaImport_iSNSConfigHandler, kOpenFromParent, nullptr},
    {kSectionPortalInfo, "PortalInfo", hbaImport_PortalInfoHandler, kOpenFromParent, nullptr},
    {kSectionNodeInfo, "NodeInfo", hbaImport_NodeInfoHandler, kOpenFromParent, nullptr},
    {kSectionNodeInfoISCSI, "NodeInfoISCSI", hbaImport_NodeInfoISCSIHandler, kOpenFromParent,
     nullptr},
    {kSectionChapTable, "ChapTable", hbaImport_ChapTableHandler, kOpenFromParent, nullptr},
    {kSectionChapEntry, "ChapEntry", hbaImport_ChapEntryHandler, kOpenByIndex, nullptr},
    {kSectionBootcodeInfo, "BootcodeInfo", hbaImport_BootcodeInfoHandler, kOpenFromParent, nullptr},
    {kSectionBootcodeData, "BootcodeData", hbaImport_BootcodeDataHandler, kOpenFromParent, nullptr},
    {kSectionBootcodeDhcpData, "BootcodeDhcpData", hbaImport_BootcodeDhcpDataHandler,
     kOpenFromParent, nullptr},
    {kSectionTgtTbl, "TgtTbl", hbaImport_TgtTblHandler, kOpenFromParent, nullptr},
    {kSectionTargetEntry, "TargetEntry", hbaImport_TargetEntryHandler, kOpenByIndex, nullptr},
    {kSectionDeviceEntryiSCSI, "DeviceEntryiSCSI", hbaImport_DeviceEntryiSCSIHandler,
     kOpenFromParent, nullptr},
    {kSectionEnd, "End", nullptr, kOpenNothing, nullptr},
};

// Every section has the shared handler, with its own row.
void hbaImport_HostHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionHost], name, state, mode);
}
void hbaImport_hbaHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionHba], name, state, mode);
}
void hbaImport_portHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionPort], name, state, mode);
}
void hbaImport_InitFWHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionInitFW], name, state, mode);
}
void hbaImport_DeviceInfoHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionDeviceInfo], name, state, mode);
}
void hbaImport_iSNSConfigHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionISNSConfig], name, state, mode);
}
void hbaImport_PortalInfoHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionPortalInfo], name, state, mode);
}
void hbaImport_NodeInfoHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionNodeInfo], name, state, mode);
}
void hbaImport_NodeInfoISCSIHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionNodeInfoISCSI], name, state, mode);
}
void hbaImport_ChapTableHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionChapTable], name, state, mode);
}
void hbaImport_ChapEntryHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionChapEntry], name, state, mode);
}
void hbaImport_BootcodeInfoHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionBootcodeInfo], name, state, mode);
}
void hbaImport_BootcodeDataHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionBootcodeData], name, state, mode);
}
void hbaImport_BootcodeDhcpDataHandler(const char* name, importParserState_t* state,
                                       uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionBootcodeDhcpData], name, state, mode);
}
void hbaImport_TgtTblHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionTgtTbl], name, state, mode);
}
void hbaImport_TargetEntryHandler(const char* name, importParserState_t* state, uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionTargetEntry], name, state, mode);
}
void hbaImport_DeviceEntryiSCSIHandler(const char* name, importParserState_t* state,
                                       uint32_t mode) {
  hbaImport_sectionHandler(SectionNames[kSectionDeviceEntryiSCSI], name, state, mode);
}
