// The caller's records read at their byte offsets, in 32- and 64-bit builds,
// and the pick list colours every lookup takes from them.
#include <gtest/gtest.h>

#include "fixture/host_records.h"
#include "lablookup.h"
#include "lookups/caller_context.h"
#include "lookups/pick_colours.h"

namespace {

// Fills a caller's raw records with known values and checks that CallerContext finds each one at
// its byte offset, then that the pick colours are taken from the same records. Values are chosen
// so that a read from a neighbouring byte gives a different result. A null context is tried for
// both, since lookups must cope with a caller that passes none.
TEST(CallerContext, ReadsPointerFieldsAtTheirOffsets) {
  fixture::HostRecords records;
  auto* window = reinterpret_cast<TsWindow*>(records.operator_record.data() + 3);  // any value
  records.set_message_window(window);
  const lookups::CallerContext context(records.get());
  EXPECT_EQ(context.attributes(), records.attributes.data());
  EXPECT_EQ(context.operator_record(), records.operator_record.data());
  EXPECT_EQ(context.message_window(), window);
  EXPECT_EQ(context.message_text(), &fixture::host_message_text);
}

TEST(CallerContext, TechCodeIsTheFourBytesAtFortyFour) {
  fixture::HostRecords records;
  records.set_tech_code("AB12");
  const char* code = lookups::CallerContext(records.get()).tech_code();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(std::string(code, 4), "AB12");
  // The difference shows that the code points into the operator record itself and is no copy, so
  // it is valid only as long as that record. The length 4 is given above because no terminator is
  // promised.
  EXPECT_EQ(code - reinterpret_cast<const char*>(records.operator_record.data()), 44);
}

TEST(CallerContext, AlertsReadTheirOwnThreeBytes) {
  fixture::HostRecords records;
  records.set_alert(1, true, -300);  // the tone at the odd offset 5
  // An alert that is off still reports its tone. The two bytes of 0x1234 differ, so a swapped or
  // shifted read would show, as the negative tone above shows a lost sign.
  records.set_alert(2, false, 0x1234);
  const lookups::CallerContext context(records.get());
  EXPECT_TRUE(context.alert(lookups::kAlert1).on);
  EXPECT_EQ(context.alert(lookups::kAlert1).tone, -300);
  EXPECT_FALSE(context.alert(lookups::kAlert2).on);
  EXPECT_EQ(context.alert(lookups::kAlert2).tone, 0x1234);
  // Numbers on either side of the two alerts read as off instead of reaching into other bytes.
  EXPECT_FALSE(context.alert(3).on);
  EXPECT_FALSE(context.alert(0).on);
}

// Every getter must check for the null context before adding an offset to it.
TEST(CallerContext, ContextWithoutRecordsReadsAsEmpty) {
  const lookups::CallerContext none(nullptr);
  EXPECT_EQ(none.attributes(), nullptr);
  EXPECT_EQ(none.message_text(), nullptr);
  EXPECT_EQ(none.message_window(), nullptr);
  EXPECT_EQ(none.tech_code(), nullptr);
  EXPECT_FALSE(none.alert(lookups::kAlert2).on);
}

// Byte 28 serves both colour1 and colour2. The last two cross over: colour3 comes from byte 31 and
// colour4 from byte 29, so 0x70, given second, ends up in colour4.
TEST(PickColours, TakeBytes28And28And31And29) {
  fixture::HostRecords records;
  records.set_pick_colours(0x1E, 0x70, 0x4F);
  records.attributes[30] = 0x99;  // not used
  picklist::PickListLayout layout;
  lookups::fill_pick_colours(layout, lookups::CallerContext(records.get()));
  EXPECT_EQ(layout.colour1, 0x1E);
  EXPECT_EQ(layout.colour2, 0x1E);
  EXPECT_EQ(layout.colour3, 0x4F);
  EXPECT_EQ(layout.colour4, 0x70);
}

// Four different starting values reveal a field that is cleared or mixed up with another.
TEST(PickColours, WithoutAttributesTheLayoutKeepsItsOwn) {
  picklist::PickListLayout layout;
  layout.colour1 = 1;
  layout.colour2 = 2;
  layout.colour3 = 3;
  layout.colour4 = 4;
  lookups::fill_pick_colours(layout, lookups::CallerContext(nullptr));
  EXPECT_EQ(layout.colour1, 1);
  EXPECT_EQ(layout.colour2, 2);
  EXPECT_EQ(layout.colour3, 3);
  EXPECT_EQ(layout.colour4, 4);
}

}  // namespace
