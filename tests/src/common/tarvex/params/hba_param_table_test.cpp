// The port settings table: its shape, lookup by either name, the pairs of names sharing one value,
// read-only and hidden rows, which rows an applier passes without any pending value, and each
// on/off and number row writing what it shows and nothing else.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "params/group_editor.h"
#include "params/option_table.h"
#include "params/param_gates.h"
#include "settings_fixture.h"

namespace {

using HBAParamTable = SettingsRows;

TEST_F(HBAParamTable, RowsAreTheirIdsThenTheEndRowAndTwoEmptySlots) {
  // Option names and keywords go into one set, because a lookup accepts either. A name shared by
  // two rows would make one of them unreachable, and insert() reports that by returning false.
  std::set<std::string> names;
  for (uint32_t i = 0; i < kHBAParamRows; ++i) {
    const paramEntry_t& row = HBAParam[i];
    // Other code indexes the table directly with the row ids, so a row moved out of its place
    // would make every such access reach the wrong setting.
    EXPECT_EQ(row.id, i);
    ASSERT_NE(row.optionName, nullptr) << i;
    ASSERT_NE(row.keyword, nullptr) << i;
    EXPECT_TRUE(names.insert(row.optionName).second) << row.optionName;
    // A row may use the same word for both names; inserting it twice would then look like a clash.
    if (strcmp(row.keyword, row.optionName) != 0) {
      EXPECT_TRUE(names.insert(row.keyword).second) << row.keyword;
    }
    // The rows are called through these pointers without a null test, as the tests here do, so a
    // new row needs all five even where one has nothing to do.
    EXPECT_TRUE(row.read && row.set && row.check && row.toRecord && row.get) << row.optionName;
    EXPECT_EQ(row.value, nullptr);
    EXPECT_NE(row.groupMask, 0u) << row.optionName;
  }
  const paramEntry_t& end = HBAParam[kHBAParamRows];
  EXPECT_EQ(end.id, kParamEndId);
  EXPECT_EQ(end.kind, kParamExternal);
  EXPECT_EQ(end.groupMask, 0u);
  EXPECT_EQ(end.minimum, -1);
  EXPECT_EQ(end.maximum, -1);
  // The end row has working callbacks too, which answer 0 and accept null arguments, so a loop
  // that runs one row too far does no harm by calling them.
  EXPECT_EQ(end.read(), 0u);
  EXPECT_EQ(end.set("x"), 0u);
  EXPECT_EQ(end.check(), 0u);
  EXPECT_EQ(end.toRecord(nullptr, 0), 0u);
  EXPECT_EQ(end.get(nullptr, nullptr), 0u);
  const paramEntry_t empty{};
  // The slots after the end row must be zero in every byte, which a comparison against a
  // value-initialized entry shows without naming the fields.
  for (uint32_t i = kHBAParamRows + 1; i < kHBAParamSlots; ++i) {
    EXPECT_EQ(memcmp(&HBAParam[i], &empty, sizeof empty), 0) << i;
  }
  EXPECT_EQ(paramTable[kOptHbaParam].value, static_cast<void*>(HBAParam));
}

TEST_F(HBAParamTable, SetByNameStoresIntoTheRowThatKeepsTheValue) {
  addPort(0, kModelJ339);
  const struct {
    const char* name;
    const char* text;
    // The row whose value slot receives the number, which need not be the row that was named:
    // "802.1pPriority" with "6" ends up in PAR_VLAN_User_Priority.
    uint32_t keeper;
    int32_t number;
  } cases[] = {
      {"KATO", "30", PAR_KeepAliveTO, 30},
      {"KeepAliveTO", "31", PAR_KeepAliveTO, 31},
      {"802.1p", "5", PAR_VLAN_User_Priority, 5},
      {"802.1pPriority", "6", PAR_VLAN_User_Priority, 6},
      {"TOFS_ENABLE", "on", PAR_IPv4_TOS_ENABLE, kValueOn},
      {"Enable_Type_of_Service", "off", PAR_IPv4_TOS_ENABLE, kValueOff},
      {"IPV4TTL", "64", PAR_IPv4TTL, 64},
      {"IS", "on", PAR_iSCSI_Strict_Login, kValueOn},
  };
  // Nothing is cleared between cases, so the second name of a pair has to replace what the first
  // one stored: KATO leaves 30, and KeepAliveTO then turns the same value into 31.
  for (const auto& c : cases) {
    EXPECT_EQ(FW_searchSetParam(HBAParam, c.name, c.text), kParamOk) << c.name;
    const auto* value = static_cast<const int32_t*>(HBA_PARAM_VALUE(c.keeper));
    ASSERT_NE(value, nullptr) << c.name;
    EXPECT_EQ(*value, c.number) << c.name;
  }
  // The second names must stay empty, or one setting would have two pending values and the result
  // would depend on which was applied last.
  EXPECT_EQ(HBA_PARAM_VALUE(PAR_802_1pPriority), nullptr);
  EXPECT_EQ(HBA_PARAM_VALUE(PAR_Enable_Type_of_Service), nullptr);

  // The IPv6 second names keep their address in the first name's row.
  EXPECT_EQ(FW_searchSetParam(HBAParam, "IP6RT1", "fec0::1"), kParamOk);
  EXPECT_EQ(FW_searchSetParam(HBAParam, "IPv6_Routable_Addr_2", "2001:db8::2"), kParamOk);
  EXPECT_EQ(HBA_PARAM_VALUE(PAR_IPv6_Routable_Addr_1), nullptr);
  EXPECT_EQ(HBA_PARAM_VALUE(PAR_IPv6_Routable_Addr_2), nullptr);
  const auto* first = static_cast<const uint8_t*>(HBA_PARAM_VALUE(PAR_IPv6_Addr_Routable0));
  const auto* second = static_cast<const uint8_t*>(HBA_PARAM_VALUE(PAR_IPv6_Addr_Routable1));
  ASSERT_TRUE(first && second);
  // The first and last bytes are enough to tell the addresses apart: fec0::1 starts with 0xFE and
  // ends in 1, 2001:db8::2 starts with 0x20 and ends in 2.
  EXPECT_EQ(first[0], 0xFE);
  EXPECT_EQ(first[15], 1);
  EXPECT_EQ(second[0], 0x20);
  EXPECT_EQ(second[15], 2);
}

TEST_F(HBAParamTable, BothNamesOfAPairShowThePortsSetting) {
  hbaEntry_t* hba = addPort(0, kModelJ339);
  imageOf(hba).TCI = 0xA000 | 0x64;  // priority 5, ID 100
  char text[kParamGetTextSize];
  // The priority is the top three bits of the tag word: 0xA064 shifted right by 13 is 5. Reading
  // through either row has to give that number without the ID bits.
  EXPECT_EQ(HBAParam[PAR_VLAN_User_Priority].get(&imageOf(hba), text), 5u);
  EXPECT_EQ(HBAParam[PAR_802_1pPriority].get(&imageOf(hba), text), 5u);
}

TEST_F(HBAParamTable, ReadOnlyAndHiddenRowsTakeNoValue) {
  addPort(0, kModelJ339);
  const struct {
    const char* name;
    uint32_t result;
  } cases[] = {
      {"FWM", kParamIsReadOnly},         {"FW_Marker", kParamIsReadOnly},
      {"DT", kParamIsReadOnly},          {"ISM", kParamIsReadOnly},
      {"SLPDA", kParamInvalid},          {"TCP_SLP_UA", kParamInvalid},
      {"ISCSIBEACONING", kParamInvalid}, {"NOSUCHROW", kParamInvalid},
  };
  // A read-only row is named as such, but a hidden row gets the same answer as a name that does
  // not exist, so the lookup does not reveal it.
  for (const auto& c : cases) {
    EXPECT_EQ(FW_searchSetParam(HBAParam, c.name, "on"), c.result) << c.name;
  }
  // A read-only row's own set callback is refused by the value store and holds nothing.
  const struct {
    uint32_t row;
    const char* text;
  } readOnly[] = {{PAR_FW_Marker, "on"},
                  {PAR_DevType, "1"},
                  {PAR_TCP_Timer_Scale, "1"},
                  {PAR_Secondary_DNS, "192.0.2.1"},
                  {PAR_ACB_Version, "1"}};
  for (const auto& c : readOnly) {
    // Calling the row directly goes around the lookup by name and its read-only test, so the
    // refusal has to come from the store beneath it, with its own code.
    EXPECT_EQ(HBAParam[c.row].set(c.text), kParamNoBlock) << c.row;
    EXPECT_EQ(HBA_PARAM_VALUE(c.row), nullptr) << c.row;
  }
  // The whole table is swept, not just the rows tried, because a refused value could also have
  // landed in the partner row of a pair.
  for (uint32_t i = 0; i < kHBAParamRows; ++i) EXPECT_EQ(HBA_PARAM_VALUE(i), nullptr) << i;
}

TEST_F(HBAParamTable, WithNothingPendingOnlyTheDisplayRowsPassTheirChecks) {
  const int32_t models[] = {kModelJ315, kModelJ327, kModelJ339, kModelY512};
  for (const int32_t model : models) {
    addPort(0, model);
    std::set<uint32_t> passed;
    for (uint32_t i = 0; i < kHBAParamRows; ++i) {
      // Every other row must fail its check when it has no value. One that passed would let an
      // applier go on to toRecord() with nothing to write.
      if (HBAParam[i].check() == kParamOk) passed.insert(i);
    }
    const std::set<uint32_t> display = {104, 105, 106, 107, 108, PAR_ACB_Version};
    EXPECT_EQ(passed, display) << model;
    for (const uint32_t row : display) {
      EXPECT_EQ(HBAParam[row].acbFlag, 1u) << row;
      FW image{};
      // These rows do pass and so do reach toRecord(); the copy taken beforehand shows that they
      // report success without changing a single byte of the image.
      FW before = image;
      EXPECT_EQ(HBAParam[row].toRecord(&image, 0), kParamOk);
      EXPECT_EQ(memcmp(&image, &before, sizeof image), 0) << row;
    }
  }
}

TEST_F(HBAParamTable, RowsAFirstGenerationPortCannotUseAreRefusedByName) {
  const struct {
    const char* name;
    const char* text;
  } gated[] = {{"VLAN", "on"}, {"VLANUPRIOR", "3"}, {"VLANID", "3"}, {"ZIOE", "on"}, {"ZIO", "3"}};
  // Adding a port does not by itself adjust the table. hbaVersionCheck_SetHBAParams() fits the
  // rows to the given port, and has to run before the settings are looked up by name.
  hbaVersionCheck_SetHBAParams(addPort(0, kModelJ315));
  for (const auto& row : gated) {
    EXPECT_EQ(FW_searchSetParam(HBAParam, row.name, row.text), kParamInvalid) << row.name;
  }
  // The second call has to undo the first: the rows closed for the J315 port must open again for
  // the J339, or the table would stay restricted after a change of port.
  hbaVersionCheck_SetHBAParams(addPort(1, kModelJ339));
  for (const auto& row : gated) {
    EXPECT_EQ(FW_searchSetParam(HBAParam, row.name, row.text), kParamOk) << row.name;
  }
}

TEST_F(HBAParamTable, ClearingTheTableFreesEveryPendingValue) {
  addPort(0, kModelJ339);
  // One number, one text and one address are pending, so clearing is tried on values stored in
  // different forms.
  ASSERT_EQ(FW_searchSetParam(HBAParam, "KATO", "30"), kParamOk);
  ASSERT_EQ(FW_searchSetParam(HBAParam, "INAME", "iqn.2026-01.example:host"), kParamOk);
  ASSERT_EQ(FW_searchSetParam(HBAParam, "IPAD", "192.0.2.5"), kParamOk);
  HBAParam_clearAll();
  for (uint32_t i = 0; i < kHBAParamRows; ++i) EXPECT_EQ(HBA_PARAM_VALUE(i), nullptr) << i;
}

TEST_F(HBAParamTable, AnIscsiNameIsKeptWholeOrRefused) {
  addPort(0, kModelJ339);
  // The prefix is 20 characters long, so filling up with kParamIscsiNameChars - 20 letters gives a
  // name of exactly the greatest length.
  const std::string name = "iqn.2026-01.example:" + std::string(kParamIscsiNameChars - 20, 'n');
  ASSERT_EQ(name.size(), kParamIscsiNameChars);
  ASSERT_EQ(FW_searchSetParam(HBAParam, "INAME", name.c_str()), kParamOk);
  EXPECT_EQ(std::string(static_cast<const char*>(HBA_PARAM_VALUE(PAR_iSCSI_Name))), name);
  FW image{};
  ASSERT_EQ(HBAParam[PAR_iSCSI_Name].toRecord(&image, 0), kParamOk);
  // Building the string reads up to a zero byte, so this also requires that the record has room
  // for the terminator after a name of full length.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.iSCSIName)), name);

  const std::string longer = name + "x";
  // One character more is refused outright; a shortened name would be a valid but different
  // identity.
  EXPECT_EQ(FW_searchSetParam(HBAParam, "INAME", longer.c_str()), kParamInvalid);
}

TEST_F(HBAParamTable, EachOnOffAndNumberRowAPortTakesWritesWhatItShowsAlone) {
  // The pairs of names that show one setting.
  const auto sameSetting = [](uint32_t row, uint32_t other) {
    const uint32_t pairs[][2] = {{PAR_VLAN_User_Priority, PAR_802_1pPriority},
                                 {PAR_Enable_Type_of_Service, PAR_IPv4_TOS_ENABLE},
                                 {PAR_IPv6_VLAN_Enable, PAR_IPv6_VLAN_Tagging_Enable}};
    // The pair is tested in both orders, since either of its names may be the row being written.
    for (const auto& pair : pairs) {
      if ((row == pair[0] && other == pair[1]) || (row == pair[1] && other == pair[0])) return true;
    }
    return false;
  };
  for (const int32_t model : {kModelJ339, kModelY512}) {
    SCOPED_TRACE(model);
    hbaEntry_t* hba = addPort(0, model);
    // Renders a row from the port's image as it stands at the time of the call, so the same helper
    // serves for the blank baseline and after each write.
    const auto shownBy = [&](uint32_t row) {
      char text[kParamGetTextSize] = {};
      HBA_getCharVal(&HBAParam[row], &imageOf(hba), text);
      return std::string(text);
    };
    imageOf(hba) = FW{};
    std::vector<std::string> before;
    // What every row shows for an all-zero image. Each later write starts from the same blank
    // image, so any other row that differs from this list was changed by that write.
    for (uint32_t row = 0; row < kHBAParamRows; ++row) before.push_back(shownBy(row));
    size_t written = 0;
    for (uint32_t row = 0; row < kHBAParamRows; ++row) {
      const paramEntry_t& entry = HBAParam[row];
      const uint32_t kind = entry.kind & kParamKindMask;
      if ((entry.kind & kParamReadOnly) != 0) continue;
      std::vector<std::string> values;
      if (kind == kParamOnOff) values = {"on", "off"};
      // Number rows without a real range, such as -1 to -1, are passed over. The minimum plus one
      // is within the limits and, for a minimum of 0, gives "1", which a blank image could not
      // show by accident.
      if (kind == kParamNumber && entry.maximum > entry.minimum) {
        values = {std::to_string(entry.minimum + 1)};
      }
      for (const std::string& value : values) {
        SCOPED_TRACE(std::string(entry.optionName) + " " + value);
        imageOf(hba) = FW{};
        // Rows the model does not take are refused by name; their cases stand above.
        const bool taken =
            FW_searchSetParam(HBAParam, entry.optionName, value.c_str()) == kParamOk &&
            entry.check() == kParamOk && entry.toRecord(&imageOf(hba), 0) == kParamOk;
        // Clearing has to wait until toRecord() has used the value, yet come before the skip
        // below, so that a refused row does not leave its leftover to the next one.
        HBAParam_clearAll();
        if (!taken) continue;
        ++written;
        EXPECT_EQ(shownBy(row), value);
        // Many settings share a word of the record. A wrong mask or shift would show up here as a
        // change in a neighbouring row.
        for (uint32_t other = 0; other < kHBAParamRows; ++other) {
          if (other == row || sameSetting(row, other)) continue;
          EXPECT_EQ(shownBy(other), before[other]) << HBAParam[other].optionName;
        }
      }
    }
    // Refused rows are skipped silently, so without this lower limit the test would also pass if
    // the table took nothing at all.
    EXPECT_GT(written, 80u);
  }
}

}  // namespace
