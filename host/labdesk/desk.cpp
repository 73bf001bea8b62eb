// The desk's keys and lookups.
#include "host/labdesk/desk.h"

#include <algorithm>

#include "host/labdesk/desk_keys.h"
#include "host/labdesk/host_messages.h"
#include "host/labdesk/nothing_chosen.h"
#include "hostapi/text_screen.h"

namespace labdesk {
namespace {

// Gives an owned string, so that fixed messages and the ones composed with IDs and names leave the
// take functions as one type.
std::string message_of(HostMessage number) {
  return std::string(host_message(number));
}

// An empty date is spelled out rather than left blank: ID "S1", undated and marked, gives "Sample
// S1  (undated)  marked".
std::string sample_line(const SampleDetails& sample) {
  std::string line = "Sample    " + sample.id;
  line += sample.date.empty() ? "  (undated)" : "  taken " + sample.date;
  if (sample.marked) line += "  marked";
  return line;
}

}  // namespace

// The desk keeps references to all three arguments, so they must outlive it. The ID formats are
// read once here; both the PID field's rule and the later "nothing chosen" messages use this copy.
Desk::Desk(DeskScreen& screen, const LookupFunctions& functions, const HostRecords& records)
    : screen_(screen),
      functions_(functions),
      records_(records),
      id_formats_(read_desk_id_formats()) {
  screen_.form().set_field_rule(kSampleField, kSampleIdRule);
  screen_.form().set_field_rule(kPidField, pid_rule(id_formats_.patient));
  show_marked();
}

// Blocks while the form runs; the form calls back into on_key, and the quit action leaves through
// the form's end().
void Desk::run() {
  screen_.form().run([this](TsKey key) { on_key(key); });
}

// The arguments come from the options as they stand: the desk's own marked switch is applied in
// look_up and patient_samples, not here.
void Desk::open(const Options& options) {
  const LookupKindRow& kind = lookup_kind(options.kind);
  // take_patient answers a text on success as well as on failure, so it is patient_ that tells
  // whether the patient was read. With none on the form the lookup is not started.
  if ((kind.takes & kPatientArgument) != 0) {
    // These lists belong to a patient on the form, as on the desk's own keys.
    if (const std::string refused = take_patient(options.lookup.patient); !patient_) {
      screen_.set_message(refused);
      return;
    }
  }
  run_lookup(kind, options.lookup);
}

// A key bound to no action is dropped here. The switch has no default, so each action needs a case
// of its own.
void Desk::on_key(TsKey key) {
  const std::optional<DeskAction> action = desk_action(key);
  if (!action) return;
  switch (*action) {
    case DeskAction::kPreviousField:
    case DeskAction::kNextField:
      return;  // the form's own, made before the key reaches the desk
    case DeskAction::kFind:
      look_up(false);
      return;
    case DeskAction::kList:
      look_up(true);
      return;
    case DeskAction::kPatientSampleOne:
      patient_samples(LABLOOKUP_MODE_SINGLE_AT_ONCE);
      return;
    case DeskAction::kPatientSampleNew:
      patient_samples(LABLOOKUP_MODE_WITH_NEW_SAMPLE);
      return;
    case DeskAction::kToggleMarked:
      toggle_marked();
      return;
    case DeskAction::kClearMessage:
      screen_.set_message("");
      return;
    case DeskAction::kQuit:
      screen_.form().end(0);
      return;
  }
}

void Desk::look_up(bool list) {
  TextForm& form = screen_.form();
  const LookupKindRow* kind = lookup_kind_of_field(form.current_field());
  // A field that has no lookup kind ignores both the find and the list key.
  if (kind == nullptr) return;
  LookupArguments arguments;
  // An empty field is nothing typed: the list starts on the remembered choice.
  arguments.text = form.field_text(form.current_field());
  arguments.text_given = !arguments.text.empty();
  arguments.search_first = !list;
  arguments.include_marked = include_marked_;
  arguments.selector = sample_selector();
  arguments.mode = LABLOOKUP_MODE_LIST;
  // An old message must go before the lookup, because after_lookup takes whatever message it finds
  // afterwards for the lookup's own and keeps it.
  screen_.set_message("");
  run_lookup(*kind, arguments);
}

void Desk::patient_samples(std::int32_t mode) {
  if (screen_.form().current_field() != kPatientSampleField) {
    screen_.set_message(host_message(HostMessage::kNotOnThisField));
    return;
  }
  LookupArguments arguments;
  arguments.selector = sample_selector();
  arguments.mode = mode;
  run_lookup(lookup_kind(LookupKind::kPatientSample), arguments);
}

std::uint32_t Desk::sample_selector() const {
  return include_marked_ ? kAllSamplesSelector : kWithoutMarkedSelector;
}

// `arguments` is a copy because the form's patient is written into it, replacing whatever patient
// number the caller passed. Kinds whose choice goes to take_patient_sample or take_visit must have
// kPatientArgument in `takes`: those two use patient_ without testing it.
void Desk::run_lookup(const LookupKindRow& kind, LookupArguments arguments) {
  if ((kind.takes & kPatientArgument) != 0) {
    if (!patient_) {
      screen_.set_message(host_message(HostMessage::kChoosePatientFirst));
      return;
    }
    arguments.patient = patient_->unique;
    screen_.set_message("");
  }
  // Must exist before the lookup runs, since after_lookup asks it whether that lookup's choice
  // could be remembered.
  const RememberingCheck check;
  const std::uint32_t chosen = call_lookup(list_help_line(kind.offers_marked(arguments)), [&] {
    return kind.call(functions_, records_.context(), arguments);
  });
  // take_chosen is an argument here, so the form is already filled with the choice when
  // after_lookup redraws the screen.
  after_lookup(chosen, std::string(kind.chosen_name), check, take_chosen(kind, arguments, chosen));
}

std::string Desk::take_chosen(const LookupKindRow& kind, const LookupArguments& arguments,
                              std::uint32_t chosen) {
  switch (kind.chosen) {
    case ChosenRecord::kSample:
      return sample_outcome(chosen, arguments.text, kind.offers_marked(arguments));
    case ChosenRecord::kPatient:
      // Only a kind whose typed text is an ID passes that text on; for the others patient_outcome
      // gets no value and falls back to the plain "nothing chosen" message.
      return patient_outcome(chosen, kind.typed_text_is_id
                                         ? std::optional<std::string_view>(arguments.text)
                                         : std::nullopt);
    case ChosenRecord::kPatientSample:
      return take_patient_sample(chosen);
    case ChosenRecord::kVisit:
      return take_visit(chosen);
  }
  return message_of(HostMessage::kNothingChosen);
}

std::string Desk::take_patient_sample(std::uint32_t sample) {
  // The new-sample value is tested before read_sample because it asks for a sample yet to be made,
  // not for one to read.
  if (sample == LABLOOKUP_NEW_SAMPLE_UNIQUE) {
    screen_.form().set_field_text(kPatientSampleField, "** NEW SAMPLE **");
    screen_.set_line(kSampleLine, "Sample    a new one, for " + patient_->pid);
    return message_of(HostMessage::kNewSample);
  }
  const auto details = sample != 0 ? read_sample(sample) : std::nullopt;
  if (details) {
    screen_.form().set_field_text(kPatientSampleField, details->id);
    screen_.set_line(kSampleLine, sample_line(*details));
  }
  // Three outcomes: 0 means nothing was chosen, a record that was read is named, and a number that
  // cannot be read is reported as not found. In the first and last the field and its line keep
  // what they had.
  return sample == 0 ? message_of(HostMessage::kNothingChosen)
         : details   ? sample_chosen_message(details->id, patient_->pid, patient_->name)
                     : message_of(HostMessage::kNotFound);
}

std::string Desk::take_visit(std::uint32_t visit) {
  const auto details = visit != 0 ? read_visit(patient_->unique, visit) : std::nullopt;
  if (details) {
    screen_.form().set_field_text(kVisitField, details->id);
    screen_.set_line(kVisitLine,
                     "Visit     " + details->id +
                         (details->date.empty() ? "  (undated)" : "  on " + details->date));
  }
  return visit == 0 ? message_of(HostMessage::kNothingChosen)
         : details  ? visit_chosen_message(details->id, details->date)
                    : message_of(HostMessage::kNotFound);
}

// Changes only later lookups; samples already on the form stay, marked or not.
void Desk::toggle_marked() {
  include_marked_ = !include_marked_;
  show_marked();
}

std::uint32_t Desk::call_lookup(std::string_view help,
                                const std::function<std::uint32_t()>& lookup) {
  // The scope lasts exactly as long as the lookup and ends before its result is taken into the
  // form.
  const HelpScope scope(screen_, help);
  return lookup();
}

void Desk::after_lookup(std::uint32_t chosen, const std::string& what,
                        const RememberingCheck& check, const std::string& message) {
  screen_.draw();
  // A failure to remember counts only when something was chosen, and it replaces even a message
  // the lookup left.
  if (const auto failure = check.failure(); failure && chosen != 0) {
    screen_.set_message(not_remembered_message(what, *failure));
    return;
  }
  if (!screen_.message().empty()) return;  // the lookup's own message stands
  screen_.set_message(message);
}

std::string Desk::sample_outcome(std::uint32_t sample, std::string_view typed,
                                 bool marked_offered) {
  if (sample != 0) return take_sample(sample);
  return no_sample_chosen_message(typed, id_formats_.sample, marked_offered);
}

std::string Desk::patient_outcome(std::uint32_t patient,
                                  std::optional<std::string_view> typed_pid) {
  if (patient != 0) return take_patient(patient);
  if (typed_pid) return no_patient_chosen_message(*typed_pid, id_formats_.patient);
  return message_of(HostMessage::kNothingChosen);
}

// The patient is taken first because a change of patient empties the sample field and line; filled
// before that, the new ID would be wiped again.
std::string Desk::take_sample(std::uint32_t sample) {
  const auto details = read_sample(sample);
  if (!details) return message_of(HostMessage::kNotFound);
  take_patient(details->patient);  // an unreadable patient leaves the sample unnamed
  screen_.form().set_field_text(kSampleField, details->id);
  screen_.set_line(kSampleLine, sample_line(*details));
  return patient_ ? sample_chosen_message(details->id, patient_->pid, patient_->name)
                  : sample_chosen_message(details->id, "", "");
}

std::string Desk::take_patient(std::uint32_t patient) {
  // Compared before patient_ is overwritten. Going from patient 7 to 9 clears the sample and visit
  // entries, while choosing 7 again keeps them and only shows the details afresh.
  const bool changed = !patient_ || patient_->unique != patient;
  patient_ = read_patient(patient);
  if (!patient_) return message_of(HostMessage::kNotFound);
  if (changed) {
    // What belonged to the patient before does not belong to this one.
    for (const DeskField field : {kSampleField, kPatientSampleField, kVisitField}) {
      screen_.form().set_field_text(field, "");
    }
    screen_.set_line(kSampleLine, "");
    screen_.set_line(kVisitLine, "");
  }
  show_patient();
  return patient_chosen_message(patient_->pid, patient_->name, patient_->list_text);
}

void Desk::show_patient() {
  TextForm& form = screen_.form();
  form.set_field_text(kPidField, patient_->pid);
  form.set_field_text(kNameField, patient_->name);
  const std::string head = "Patient   " + patient_->pid + "  ";
  std::string tail;
  if (!patient_->birth_date.empty()) tail += "  born " + patient_->birth_date;
  if (!patient_->list_text.empty()) tail += " (" + patient_->list_text + ")";
  // A long name gives way: the list text ("merged into ...") always shows.
  std::string name = patient_->name;
  // The inner min keeps the unsigned subtraction from wrapping below zero. Were the width 80 with
  // head and tail taking 50, the name would keep at most 30 bytes; when they take 80 or more, it
  // is dropped entirely.
  name.resize(
      std::min(name.size(), kDeskLineWidth - std::min(kDeskLineWidth, head.size() + tail.size())));
  screen_.set_line(kPatientLine, head + name + tail);
}

// Called at construction and after each toggle, so that the line agrees with include_marked_.
void Desk::show_marked() {
  screen_.set_line(kMarkedLine, include_marked_
                                    ? "Marked samples are offered in lists (F7 leaves them out)"
                                    : "Marked samples are left out of lists (F7 offers them)");
}

}  // namespace labdesk
