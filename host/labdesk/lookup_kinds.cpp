// The table of lookup kinds, and what is read from it.
#include "host/labdesk/lookup_kinds.h"

#include <algorithm>
#include <array>

#include "hostapi/sample_store.h"

namespace labdesk {
namespace {

// No text given is a null pointer: the list starts at the remembered choice.
const char* typed_text(const LookupArguments& arguments) {
  // The pointer is into the caller's arguments, so it holds only while they live unchanged. Given
  // but empty text yields a valid pointer with length 0.
  return arguments.text_given ? arguments.text.c_str() : nullptr;
}

std::int32_t typed_length(const LookupArguments& arguments) {
  // Counts bytes without the terminating zero. Empty text and the default of none given both yield
  // 0, so only the pointer from typed_text tells them apart.
  return static_cast<std::int32_t>(arguments.text.size());
}

std::int32_t flag(bool set) {
  return set ? 1 : 0;
}

// Fills offers_marked for kinds without such a choice, so that the pointer is set in every row and
// can be called without a null test.
bool never(const LookupArguments&) {
  return false;
}

// The lambdas capture nothing, so they convert to the plain function pointers of LookupKindRow and
// the table can be a compile-time constant. That lets the static_asserts below check it during the
// build. Whatever a lookup needs must therefore arrive through the call's parameters.
constexpr std::array<LookupKindRow, 5> kKinds = {{
    {.kind = LookupKind::kSample,
     .name = "sample",
     .takes = kTextArgument | kSearchFirstArgument | kIncludeMarkedArgument,
     .needs = 0,
     .call =
         [](const LookupFunctions& functions, const void* context,
            const LookupArguments& arguments) {
           // The marked flag goes before the text here and the search flag last;
           // lookup_patient_PID has only the search flag, after the text.
           return functions.lookup_sample(context, flag(arguments.include_marked),
                                          typed_text(arguments), typed_length(arguments),
                                          flag(arguments.search_first));
         },
     .offers_marked = [](const LookupArguments& arguments) { return arguments.include_marked; },
     .desk = {kSampleField, "Sample ID", kDeskIdWidth, true, "Enter finds it, F2 lists"},
     .chosen = ChosenRecord::kSample,
     .chosen_name = "Sample",
     .typed_text_is_id = true},
    {.kind = LookupKind::kPatientName,
     .name = "patient-name",
     .takes = kTextArgument,
     .needs = 0,
     .call =
         [](const LookupFunctions& functions, const void* context,
            const LookupArguments& arguments) {
           return functions.lookup_patient_name(context, typed_text(arguments),
                                                typed_length(arguments));
         },
     .offers_marked = never,
     .desk = {kNameField, "Patient name", SAMPLE_STORE_NAME_KEY_LENGTH, true, "F2 lists"},
     .chosen = ChosenRecord::kPatient,
     .chosen_name = "Patient",
     // A typed name tells the store nothing it could say it lacks.
     .typed_text_is_id = false},
    {.kind = LookupKind::kPatientPid,
     .name = "patient-pid",
     .takes = kTextArgument | kSearchFirstArgument,
     .needs = 0,
     .call =
         [](const LookupFunctions& functions, const void* context,
            const LookupArguments& arguments) {
           return functions.lookup_patient_PID(context, typed_text(arguments),
                                               typed_length(arguments),
                                               flag(arguments.search_first));
         },
     .offers_marked = never,
     .desk = {kPidField, "PID", kDeskIdWidth, true, "Enter finds it, F2 lists"},
     .chosen = ChosenRecord::kPatient,
     .chosen_name = "Patient",
     .typed_text_is_id = true},
    {.kind = LookupKind::kPatientSample,
     .name = "patient-sample",
     .takes = kPatientArgument | kSelectorArgument | kModeArgument,
     .needs = kPatientArgument,
     .call =
         [](const LookupFunctions& functions, const void* context,
            const LookupArguments& arguments) {
           // The selector and mode go through unchanged; nothing here limits them to the named
           // selector constants.
           return functions.lookup_patient_sample(context, arguments.patient, arguments.selector,
                                                  arguments.mode);
         },
     .offers_marked =
         [](const LookupArguments& arguments) {
           // Only selector 1 counts as leaving marked samples out; 0 and any other number count as
           // offering them.
           return arguments.selector != kWithoutMarkedSelector;
         },
     .desk = {kPatientSampleField, "Patient sample", kDeskIdWidth, false, "F2 all, F3 one, F4 new"},
     .chosen = ChosenRecord::kPatientSample,
     .chosen_name = "Sample",
     .typed_text_is_id = false},
    {.kind = LookupKind::kVisit,
     .name = "visit",
     .takes = kPatientArgument,
     .needs = kPatientArgument,
     .call =
         [](const LookupFunctions& functions, const void* context,
            const LookupArguments& arguments) {
           return functions.lookup_patient_visit(context, arguments.patient);
         },
     .offers_marked = never,
     .desk = {kVisitField, "Visit", kDeskIdWidth, false, "F2 lists the visits"},
     .chosen = ChosenRecord::kVisit,
     .chosen_name = "Visit",
     .typed_text_is_id = false},
}};

// lookup_kind() indexes the table by the kind; each form field has one kind.
constexpr bool rows_in_kind_order() {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    // Swapping the first two rows would put kind 1 at index 0 and stop the build, where
    // lookup_kind would otherwise return the wrong row.
    if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
  }
  return true;
}
constexpr bool each_field_one_kind() {
  // The loop below looks only at valid field numbers, so by itself it would miss an extra row with
  // a field outside them. Equal counts rule that out.
  if (kKinds.size() != static_cast<std::size_t>(kDeskFieldCount)) return false;
  for (int field = 0; field < kDeskFieldCount; ++field) {
    int kinds = 0;
    for (const LookupKindRow& row : kKinds) kinds += row.desk.field == field ? 1 : 0;
    if (kinds != 1) return false;
  }
  return true;
}
constexpr bool needs_only_what_it_takes() {
  for (const LookupKindRow& row : kKinds) {
    // Keeps the bits needed but not taken. For patient-sample, takes is 8 + 16 + 32 = 56 and needs
    // is 8, so nothing is left and the row passes.
    if ((row.needs & ~row.takes) != 0) return false;
  }
  return true;
}
static_assert(rows_in_kind_order(), "the rows follow LookupKind's order");
static_assert(each_field_one_kind(), "every field of the desk's form is one kind's");
static_assert(needs_only_what_it_takes());

// The order here is the order in the help rows and the synopsis. An argument without an entry
// would be absent from both, and argument_option would return an empty text for it.
constexpr std::array<ArgumentOption, 6> kArgumentOptions = {{
    {kTextArgument, "--text", "TEXT"},
    {kSearchFirstArgument, "--search-first", ""},
    {kIncludeMarkedArgument, "--include-marked", ""},
    {kPatientArgument, "--patient", "UNIQUE"},
    {kSelectorArgument, "--selector", "N"},
    {kModeArgument, "--mode", "N"},
}};

}  // namespace

std::span<const LookupKindRow> lookup_kinds() {
  // The table has static storage, so the span and references or pointers to its rows stay valid
  // for the whole run.
  return kKinds;
}

const LookupKindRow& lookup_kind(LookupKind kind) {
  // There is no range check: a number cast to LookupKind must be one of the enumerators.
  return kKinds[static_cast<std::size_t>(kind)];
}

std::optional<LookupKind> lookup_kind_named(std::string_view name) {
  for (const LookupKindRow& row : kKinds) {
    // The whole name must match, case included: "visit" is found, "Visit" and "vis" are not.
    if (row.name == name) return row.kind;
  }
  return std::nullopt;
}

const LookupKindRow* lookup_kind_of_field(int field) {
  for (const LookupKindRow& row : kKinds) {
    // The first match is the only one, as each_field_one_kind guarantees.
    if (row.desk.field == field) return &row;
  }
  return nullptr;
}

std::span<const ArgumentOption> lookup_argument_options() {
  return kArgumentOptions;
}

std::string_view argument_option(LookupArgument argument) {
  for (const ArgumentOption& entry : kArgumentOptions) {
    // Compares for equality rather than testing bits, so a combination such as takes matches no
    // entry.
    if (entry.argument == argument) return entry.option;
  }
  return "";
}

std::string lookup_kind_names() {
  std::string names;
  for (const LookupKindRow& row : kKinds) {
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

std::string lookup_kind_help_rows() {
  constexpr std::size_t kNameColumns = 14;
  std::string rows;
  for (const LookupKindRow& row : kKinds) {
    std::string line = "  " + std::string(row.name);
    // Pads to 16 columns so that the options line up: "  sample" has 8 characters and gets 8
    // blanks. The max keeps resize from cutting a name longer than 14.
    line.resize(std::max(line.size(), 2 + kNameColumns), ' ');
    // Two blanks set the first option off from the name column, which "patient-sample" fills
    // completely; later options get one blank.
    const char* separator = "  ";
    for (const ArgumentOption& entry : kArgumentOptions) {
      if ((row.takes & entry.argument) == 0) continue;
      line += separator + std::string(entry.option);
      if ((row.needs & entry.argument) != 0) line += " (required)";
      separator = " ";
    }
    rows += line + "\n";
  }
  return rows;
}

std::string lookup_argument_synopsis(std::size_t indent, std::size_t width) {
  std::string lines;
  std::string line;
  for (const ArgumentOption& entry : kArgumentOptions) {
    std::string item = "[" + std::string(entry.option);
    if (!entry.value.empty()) item += " " + std::string(entry.value);
    item += "]";
    // The 1 is the blank between items. With indent 7 and width 40, "[--text TEXT]" and
    // "[--search-first]" make 7 + 13 + 1 + 16 = 37 and share a line; "[--include-marked]" would
    // make 56 and starts the next. The empty test avoids writing a blank line before an item that
    // is too wide by itself, which then exceeds the width.
    if (!line.empty() && indent + line.size() + 1 + item.size() > width) {
      lines += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + item;
  }
  // The loop writes a line only when the next item does not fit, so the last one is still pending
  // here.
  if (!line.empty()) lines += std::string(indent, ' ') + line + "\n";
  return lines;
}

}  // namespace labdesk
