// The lookups labdesk calls, as one table: each kind's name on the command
// line, the arguments it takes, how it calls the library, whether its list
// offers marked samples, its field on the desk's form and what the desk does
// with its choice. The options, --help, the scripted mode and the desk all
// read it, so that a kind is one row.
#ifndef HOST_LABDESK_LOOKUP_KINDS_H
#define HOST_LABDESK_LOOKUP_KINDS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/labdesk/desk_fields.h"
#include "host/labdesk/library_loader.h"

namespace labdesk {

enum class LookupKind { kSample, kPatientName, kPatientPid, kPatientSample, kVisit };

// The arguments a lookup may take, as bits of LookupKindRow::takes.
enum LookupArgument : unsigned {
  kTextArgument = 1,
  kSearchFirstArgument = 2,
  kIncludeMarkedArgument = 4,
  kPatientArgument = 8,
  kSelectorArgument = 16,
  kModeArgument = 32,
};

// lookup_patient_sample's sample selectors.
inline constexpr std::uint32_t kAllSamplesSelector = 0;
inline constexpr std::uint32_t kWithoutMarkedSelector = 1;

// What a lookup is called with; each kind reads the ones it takes.
struct LookupArguments {
  std::string text;
  bool text_given = false;  // an empty text given is a text; none starts at the remembered choice
  bool search_first = false;
  bool include_marked = false;
  std::uint32_t patient = 0;
  std::uint32_t selector = kAllSamplesSelector;
  std::int32_t mode = 0;
};

// What the desk does with the unique id a lookup answers.
enum class ChosenRecord {
  kSample,         // the sample, and its patient, into the form
  kPatient,        // the patient into the form
  kPatientSample,  // one of the form's patient's samples, or a new one
  kVisit,          // one of the form's patient's visits
};

// A kind's field on the desk's form: Enter and F2 there run its lookup.
struct KindField {
  DeskField field;
  std::string_view label;
  int width;
  bool editable;
  std::string_view hint;  // after the field: which keys run the lookup
};

struct LookupKindRow {
  LookupKind kind;
  std::string_view name;  // the KIND of the command line
  unsigned takes;         // LookupArgument bits; the others are refused
  unsigned needs;         // of those, the ones it cannot be called without
  std::uint32_t (*call)(const LookupFunctions& functions, const void* context,
                        const LookupArguments& arguments);
  bool (*offers_marked)(const LookupArguments& arguments);
  KindField desk;
  ChosenRecord chosen;
  std::string_view chosen_name;  // the choice as the message line names it: "Sample"
  bool typed_text_is_id;         // what was typed is an ID, which the store may lack
};

// Every kind, in LookupKind's order (the order --help lists them in).
std::span<const LookupKindRow> lookup_kinds();
const LookupKindRow& lookup_kind(LookupKind kind);
std::optional<LookupKind> lookup_kind_named(std::string_view name);
// The kind whose field `field` is; null for a number that is no field.
const LookupKindRow* lookup_kind_of_field(int field);

struct ArgumentOption {
  LookupArgument argument;
  std::string_view option;  // "--text"
  std::string_view value;   // what the synopsis calls its value; "" for a flag
};
// Every argument's option, in the order --help lists them.
std::span<const ArgumentOption> lookup_argument_options();
// "--text": the option that gives an argument.
std::string_view argument_option(LookupArgument argument);
// "sample, patient-name, ...": the names, for messages.
std::string lookup_kind_names();
// The rows of --help: "  sample          --text --search-first ...".
std::string lookup_kind_help_rows();
// "[--text TEXT] [--search-first] ...", every argument's option, in lines
// of at most `width` columns that each start `indent` blanks in.
std::string lookup_argument_synopsis(std::size_t indent, std::size_t width);

}  // namespace labdesk

#endif
