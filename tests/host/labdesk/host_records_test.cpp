// The records labdesk hands the lookups, read back at the public header's
// byte offsets as the library reads them, and its host message table.
#include "host/labdesk/host_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/labdesk/host_messages.h"

namespace labdesk {
namespace {

// Checks the records and messages from the reader's side: fields are fetched by byte offset
// instead of through the members of HostRecords, so a shifted field shows up as a wrong value. The
// context record is the root; its pointers lead to the attributes, the operator record and the
// message function. The message tests then check the texts themselves, their limits, and how the
// function behaves with small buffers and unknown numbers.
template <typename Pointer>
Pointer pointer_at(const void* record, std::size_t offset) {
  Pointer value;
  // Copying the bytes works at an offset that is not aligned for a pointer, where a cast and a
  // read would be undefined.
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

int16_t i16le_at(const unsigned char* record, std::size_t offset) {
  // The low byte comes first whatever the machine's own order: 0x34, 0x12 gives 0x1234, and 0xFF,
  // 0xFF gives -1.
  return static_cast<int16_t>(record[offset] | (record[offset + 1] << 8));
}

TEST(HostRecords, TheLibraryFindsEveryFieldAtItsOffset) {
  HostRecords records;
  // A made-up address, which the test only compares and does not follow.
  auto* window = reinterpret_cast<TsWindow*>(0x1234);
  records.set_message_window(window);
  records.set_tech_code("BKL2");
  const void* context = records.context();

  EXPECT_EQ(pointer_at<TsWindow*>(context, LABLOOKUP_CONTEXT_MESSAGE_WINDOW), window);
  const auto* attributes = pointer_at<const unsigned char*>(context, LABLOOKUP_CONTEXT_ATTRIBUTES);
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(attributes[LABLOOKUP_ATTR_ALERT1_ON], 0);
  EXPECT_NE(attributes[LABLOOKUP_ATTR_ALERT2_ON], 0) << "lookup messages ring the bell";
  EXPECT_EQ(i16le_at(attributes, LABLOOKUP_ATTR_ALERT2_TONE), kMessageTone);
  EXPECT_EQ(attributes[LABLOOKUP_ATTR_PICK_COLOUR_1], kPickLines);
  EXPECT_EQ(attributes[LABLOOKUP_ATTR_PICK_COLOUR_4], kPickCurrent);
  EXPECT_EQ(attributes[LABLOOKUP_ATTR_PICK_COLOUR_3], kPickPrompt);

  const auto* operator_record = pointer_at<const char*>(context, LABLOOKUP_CONTEXT_OPERATOR_RECORD);
  ASSERT_NE(operator_record, nullptr);
  // Exactly four bytes are taken, so the code needs no terminator in the record.
  EXPECT_EQ(std::string(operator_record + LABLOOKUP_OPERATOR_TECH_CODE, 4), "BKL2");
  // The pointer fetched earlier is read again on purpose: a new code must be written into the same
  // record, and a shorter one must blank out what the old one left, "AB  " and not "ABL2".
  records.set_tech_code("AB");
  EXPECT_EQ(std::string(operator_record + LABLOOKUP_OPERATOR_TECH_CODE, 4), "AB  ");

  // Host message 8, the refused confidentiality check, is index 7.
  const auto message_text =
      pointer_at<lablookup_message_text>(context, LABLOOKUP_CONTEXT_MESSAGE_TEXT);
  ASSERT_NE(message_text, nullptr);
  // Room for the 40 characters a message may have, and the terminator.
  char text[41];
  message_text(7, text, sizeof text);
  EXPECT_EQ(std::string(text), host_message(HostMessage::kConfidentialRefused));
}

TEST(HostMessages, TextsFitTheLookupsAndTheBufferTheyAreGiven) {
  // HostMessage counts from 1 while host_message_text() counts from 0, so message 8 here is index
  // 7 below, and index 9 is already one past the last.
  for (int number = 1; number <= 9; ++number) {
    const std::string_view text = host_message(static_cast<HostMessage>(number));
    EXPECT_FALSE(text.empty()) << number;
    EXPECT_LE(text.size(), 40u) << "message " << number << " is cut on the message line";
  }
  char text[8];
  std::memset(text, 'x', sizeof text);
  // A capacity of 5 leaves room for four characters and the terminator in text[4]; the 'x' in
  // text[5] must survive.
  host_message_text(7, text, 5);
  EXPECT_EQ(std::string(text),
            std::string(host_message(HostMessage::kConfidentialRefused).substr(0, 4)));
  EXPECT_EQ(text[5], 'x') << "nothing past the capacity";
  // Both neighbours of the valid range and the extremes of the type must give an empty string;
  // adding 1 to INT32_MAX before checking the range would overflow.
  for (const int32_t unknown : {-1, 9, 1000, INT32_MIN, INT32_MAX}) {
    host_message_text(unknown, text, sizeof text);
    EXPECT_EQ(std::string(text), "") << unknown;
  }
  // The loop left a terminator here, so a fresh mark is needed to notice a write.
  text[0] = 'x';
  host_message_text(0, text, 0);
  EXPECT_EQ(text[0], 'x') << "no room, nothing written";
  host_message_text(0, nullptr, 10);  // no buffer: nothing to do, no crash
}

TEST(HostMessages, MessagesThatNameRecordsAreEscapedAndFitTheMessageLine) {
  // 57 characters, enough to push the messages that carry it past 80 unless they are cut.
  const std::string long_name = "Castellano-" + std::string(40, 'x') + ", Rosa";
  const std::string messages[] = {
      sample_chosen_message("S250000100", "00000006", "Zz\x1b[2J" + long_name),
      patient_chosen_message("00000006", "Zz\x1b[2J" + long_name, "merged into 00000005"),
      not_listed_message("00000005\x1b", std::string(20, 'm')),
  };
  for (const std::string& message : messages) {
    EXPECT_LE(message.size(), 80u) << message;
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
  }
  // The single escape byte takes four visible characters, \x1b, so the 55 characters compared end
  // two letters into the long name.
  EXPECT_EQ(messages[0].substr(0, 55), " Sample S250000100 chosen: patient 00000006 Zz\\x1b[2JCa");
  EXPECT_EQ(not_listed_message("00000005", ""), " 00000005 is not listed ");
  EXPECT_EQ(visit_chosen_message("V00000001", ""), " Visit V00000001 chosen: undated ");
  EXPECT_EQ(sample_chosen_message("S250000100", "", ""), " Sample S250000100 chosen ")
      << "a patient that cannot be read is left out";
}

}  // namespace
}  // namespace labdesk
