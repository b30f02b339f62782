// The section table of the host-configuration reader.
#include "hostconfig/reader_state.h"

const importSection_t SectionNames[kSectionCount + 1] = {
    {kSectionHost, "Host", kOpenRoot, nullptr},
    {kSectionHba, "hba", kOpenHba, &kHbaLayout},
    {kSectionPort, "port", kOpenNewRecord, &kPortLayout},
    {kSectionInitFW, "InitFW", kOpenFromParent, nullptr},
    {kSectionDeviceInfo, "DeviceInfo", kOpenFromParent, nullptr},
    {kSectionISNSConfig, "iSNSConfig", kOpenFromParent, nullptr},
    {kSectionPortalInfo, "PortalInfo", kOpenFromParent, nullptr},
    {kSectionNodeInfo, "NodeInfo", kOpenFromParent, nullptr},
    {kSectionNodeInfoISCSI, "NodeInfoISCSI", kOpenFromParent, nullptr},
    {kSectionChapTable, "ChapTable", kOpenFromParent, nullptr},
    {kSectionChapEntry, "ChapEntry", kOpenByIndex, nullptr},
    {kSectionBootcodeInfo, "BootcodeInfo", kOpenFromParent, nullptr},
    {kSectionBootcodeData, "BootcodeData", kOpenFromParent, nullptr},
    {kSectionBootcodeDhcpData, "BootcodeDhcpData", kOpenFromParent, nullptr},
    {kSectionTgtTbl, "TgtTbl", kOpenFromParent, nullptr},
    {kSectionTargetEntry, "TargetEntry", kOpenByIndex, nullptr},
    {kSectionDeviceEntryiSCSI, "DeviceEntryiSCSI", kOpenFromParent, nullptr},
    {kSectionEnd, "End", kOpenNothing, nullptr},
};
