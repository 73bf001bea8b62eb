// The desk's keys and lookups.
#include "host/labdesk/desk.h"

#include <algorithm>

#include "host/labdesk/host_messages.h"
#include "host/labdesk/nothing_chosen.h"
#include "host/labdesk/scripted_mode.h"
#include "host/screen/function_keys.h"
#include "hostapi/text_screen.h"

namespace labdesk {
namespace {

using host::screen::kKeyF10;
using host::screen::kKeyF2;
using host::screen::kKeyF3;
using host::screen::kKeyF4;
using host::screen::kKeyF7;

// lookup_patient_sample's sample selectors.
constexpr std::uint32_t kAllSamples = 0;
constexpr std::uint32_t kWithoutMarked = 1;

constexpr std::int32_t kFindTypedFirst = 1;
constexpr std::int32_t kListFromTyped = 0;

// The typed text as a lookup takes it: an empty field is nothing typed, so
// the list starts on the remembered selection.
struct Typed {
  std::string text;
  const char* pointer() const { return text.empty() ? nullptr : text.c_str(); }
  std::int32_t length() const { return static_cast<std::int32_t>(text.size()); }
};

std::string message_of(HostMessage number) {
  return std::string(host_message(number));
}

std::string sample_line(const SampleDetails& sample) {
  std::string line = "Sample    " + sample.id;
  line += sample.date.empty() ? "  (undated)" : "  taken " + sample.date;
  if (sample.marked) line += "  marked";
  return line;
}

}  // namespace

Desk::Desk(DeskScreen& screen, const LookupFunctions& functions, const HostRecords& records)
    : screen_(screen),
      functions_(functions),
      records_(records),
      id_formats_(read_desk_id_formats()) {
  screen_.form().set_field_rule(kSampleField, kSampleIdRule);
  screen_.form().set_field_rule(kPidField, pid_rule(id_formats_.patient));
  show_marked();
}

void Desk::run() {
  screen_.form().run([this](TsKey key) { on_key(key); });
}

void Desk::open(const Options& options) {
  const std::string_view help = list_help(options);
  switch (options.kind) {
    case LookupKind::kSample: {
      const RememberingCheck check;
      const std::uint32_t sample =
          call_lookup(help, [&] { return run_lookup(options, functions_, records_); });
      after_lookup(sample, "Sample", check,
                   sample_outcome(sample, options.text, options.include_marked));
      return;
    }
    case LookupKind::kPatientName:
    case LookupKind::kPatientPid: {
      const RememberingCheck check;
      const std::uint32_t patient =
          call_lookup(help, [&] { return run_lookup(options, functions_, records_); });
      after_lookup(patient, "Patient", check,
                   patient_outcome(patient, options.kind == LookupKind::kPatientPid
                                                ? std::optional<std::string_view>(options.text)
                                                : std::nullopt));
      return;
    }
    case LookupKind::kPatientSample:
    case LookupKind::kVisit:
      // These lists belong to a patient on the form, as on the desk's own keys.
      if (const std::string refused = take_patient(options.patient); !patient_) {
        screen_.set_message(refused);
        return;
      }
      if (options.kind == LookupKind::kVisit) {
        visits();
      } else {
        patient_samples(options.mode, options.selector);
      }
      return;
  }
}

void Desk::on_key(TsKey key) {
  switch (key) {
    case kKeyF10:
      screen_.form().end(0);
      return;
    case TS_KEY_ESCAPE:
      screen_.set_message("");
      return;
    case TS_KEY_ENTER:
      look_up(false);
      return;
    case kKeyF2:
      look_up(true);
      return;
    case kKeyF3:
    case kKeyF4:
      if (screen_.form().current_field() != kPatientSampleField) {
        screen_.set_message(host_message(HostMessage::kNotOnThisField));
        return;
      }
      patient_samples(
          key == kKeyF3 ? LABLOOKUP_MODE_SINGLE_AT_ONCE : LABLOOKUP_MODE_WITH_NEW_SAMPLE,
          sample_selector());
      return;
    case kKeyF7:
      toggle_marked();
      return;
    default:
      return;
  }
}

void Desk::look_up(bool list) {
  TextForm& form = screen_.form();
  const int field = form.current_field();
  const Typed typed{form.field_text(field)};
  const std::int32_t search_first = list ? kListFromTyped : kFindTypedFirst;
  screen_.set_message("");
  const RememberingCheck check;
  switch (field) {
    case kSampleField: {
      const std::uint32_t sample = call_lookup(list_help_line(include_marked_), [&] {
        return functions_.lookup_sample(records_.context(), include_marked_ ? 1 : 0,
                                        typed.pointer(), typed.length(), search_first);
      });
      after_lookup(sample, "Sample", check, sample_outcome(sample, typed.text, include_marked_));
      return;
    }
    case kPidField:
    case kNameField: {
      const std::uint32_t patient = call_lookup(list_help_line(false), [&] {
        return field == kPidField
                   ? functions_.lookup_patient_PID(records_.context(), typed.pointer(),
                                                   typed.length(), search_first)
                   : functions_.lookup_patient_name(records_.context(), typed.pointer(),
                                                    typed.length());
      });
      after_lookup(
          patient, "Patient", check,
          patient_outcome(patient, field == kPidField ? std::optional<std::string_view>(typed.text)
                                                      : std::nullopt));
      return;
    }
    case kPatientSampleField:
      patient_samples(LABLOOKUP_MODE_LIST, sample_selector());
      return;
    case kVisitField:
      visits();
      return;
    default:
      return;
  }
}

std::uint32_t Desk::sample_selector() const {
  return include_marked_ ? kAllSamples : kWithoutMarked;
}

void Desk::patient_samples(std::int32_t mode, std::uint32_t selector) {
  if (!patient_) {
    screen_.set_message(host_message(HostMessage::kChoosePatientFirst));
    return;
  }
  screen_.set_message("");
  const RememberingCheck check;
  const std::uint32_t sample = call_lookup(list_help_line(selector != kWithoutMarked), [&] {
    return functions_.lookup_patient_sample(records_.context(), patient_->unique, selector, mode);
  });
  if (sample == LABLOOKUP_NEW_SAMPLE_UNIQUE) {
    screen_.form().set_field_text(kPatientSampleField, "** NEW SAMPLE **");
    screen_.set_line(kSampleLine, "Sample    a new one, for " + patient_->pid);
    after_lookup(sample, "Sample", check, message_of(HostMessage::kNewSample));
    return;
  }
  const auto details = sample != 0 ? read_sample(sample) : std::nullopt;
  if (details) {
    screen_.form().set_field_text(kPatientSampleField, details->id);
    screen_.set_line(kSampleLine, sample_line(*details));
  }
  const std::string message =
      sample == 0 ? message_of(HostMessage::kNothingChosen)
      : details   ? sample_chosen_message(details->id, patient_->pid, patient_->name)
                  : message_of(HostMessage::kNotFound);
  after_lookup(sample, "Sample", check, message);
}

void Desk::visits() {
  if (!patient_) {
    screen_.set_message(host_message(HostMessage::kChoosePatientFirst));
    return;
  }
  screen_.set_message("");
  const RememberingCheck check;
  const std::uint32_t visit = call_lookup(list_help_line(false), [&] {
    return functions_.lookup_patient_visit(records_.context(), patient_->unique);
  });
  const auto details = visit != 0 ? read_visit(patient_->unique, visit) : std::nullopt;
  if (details) {
    screen_.form().set_field_text(kVisitField, details->id);
    screen_.set_line(kVisitLine,
                     "Visit     " + details->id +
                         (details->date.empty() ? "  (undated)" : "  on " + details->date));
  }
  const std::string message = visit == 0 ? message_of(HostMessage::kNothingChosen)
                              : details  ? visit_chosen_message(details->id, details->date)
                                         : message_of(HostMessage::kNotFound);
  after_lookup(visit, "Visit", check, message);
}

void Desk::toggle_marked() {
  include_marked_ = !include_marked_;
  show_marked();
}

std::uint32_t Desk::call_lookup(std::string_view help,
                                const std::function<std::uint32_t()>& lookup) {
  const HelpScope scope(screen_, help);
  return lookup();
}

void Desk::after_lookup(std::uint32_t chosen, const std::string& what,
                        const RememberingCheck& check, const std::string& message) {
  screen_.draw();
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
  name.resize(
      std::min(name.size(), kDeskLineWidth - std::min(kDeskLineWidth, head.size() + tail.size())));
  screen_.set_line(kPatientLine, head + name + tail);
}

void Desk::show_marked() {
  screen_.set_line(kMarkedLine, include_marked_
                                    ? "Marked samples are offered in lists (F7 leaves them out)"
                                    : "Marked samples are left out of lists (F7 offers them)");
}

}  // namespace labdesk
