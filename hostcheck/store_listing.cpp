// --list-store: test_store.h's rows as the integrator reads them.
#include <cstdio>
#include <string>

#include "hostcheck/listings.h"
#include "hostcheck/test_store.h"

namespace hostcheck {
namespace {

namespace ts = test_store;

// Year 0 alone decides "none"; month and day are not looked at. {1950, 1, 1} gives "1950-01-01",
// and patient 2's {0, 0, 0} gives "none".
std::string shown(ts::Date date) {
  if (date.year == 0) return "none";
  char text[16];
  // The test store's own dates (test_store.h), each a real day: 11 bytes.
  (void)std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// A string literal passed to shown would convert to bool and print "yes", so text cells go through
// std::string or shown_or_empty instead.
std::string shown(bool flag) {
  return flag ? "yes" : "no";
}

// Makes an empty field visible in the listing: patient 2's middle initial prints as "(empty)", not
// as a blank cell.
std::string shown_or_empty(std::string_view text) {
  return text.empty() ? "(empty)" : std::string(text);
}

// Procnos up to the first 0, comma-separated.
template <std::size_t N>
std::string procnos(const std::array<std::uint16_t, N>& list) {
  std::string text;
  for (const std::uint16_t procno : list) {
    // The 0 is an end mark, not an entry: {101, 102, 0} gives "101, 102". A full array such as
    // {101, 103, 104} has no 0 and ends with the loop.
    if (procno == 0) break;
    if (!text.empty()) text += ", ";
    text += std::to_string(procno);
  }
  // A list that starts with 0, as sample 14's does, leaves the text empty and reads "none".
  return text.empty() ? "none" : text;
}

// A code without a wording here still prints, as its bare number.
std::string justification(std::int32_t code) {
  switch (code) {
    case 0:
      return "0 (zero-filled)";
    case 3:
      return "3 (as typed)";
    default:
      return std::to_string(code);
  }
}

}  // namespace

// Builds the tables in the order they are returned. Each row's cells are matched to the headers by
// position only, so a new column needs its header and its cell at the same place.
std::vector<TextTable> test_store_tables() {
  std::vector<TextTable> tables;
  TextTable patients{"Patients (PID order is unique order; name order is last, first)",
                     {"Unique", "PID", "Last name", "First name", "Middle initial", "Birth date",
                      "Listed", "List text"},
                     {}};
  for (const ts::Patient& row : ts::kPatients) {
    patients.rows.push_back({std::to_string(row.unique), std::string(row.pid),
                             std::string(row.last_name), std::string(row.first_name),
                             shown_or_empty(row.middle_initial), shown(row.birth),
                             shown(row.listed), shown_or_empty(row.list_text)});
  }
  tables.push_back(std::move(patients));

  TextTable samples{"Samples (in sample-ID order)",
                    {"Unique", "Sample ID", "Patient", "Date", "Marked", "Procedures"},
                    {}};
  for (const ts::Sample& row : ts::kSamples) {
    // The patient cell is the patient's unique number, not the PID: sample 12 shows 4, not
    // 00000004.
    samples.rows.push_back({std::to_string(row.unique), std::string(row.id),
                            std::to_string(row.patient), shown(row.date), shown(row.marked),
                            procnos(row.procs)});
  }
  tables.push_back(std::move(samples));

  TextTable visits{"Visits", {"Unique", "Patient", "Visit ID", "Date"}, {}};
  for (const ts::Visit& row : ts::kVisits) {
    visits.rows.push_back({std::to_string(row.unique), std::to_string(row.patient),
                           std::string(row.id), shown(row.date)});
  }
  tables.push_back(std::move(visits));

  TextTable procs{
      "Procedures", {"Procno", "Mnemonic", "Name", "Panel", "Confidential", "Members"}, {}};
  for (const ts::Proc& row : ts::kProcs) {
    // Members are read for panels only: LIPID shows "105, 106", GLU "none".
    procs.rows.push_back({std::to_string(row.procno), std::string(row.mnemonic),
                          std::string(row.name), shown(row.panel), shown(row.confidential),
                          row.panel ? procnos(row.members) : "none"});
  }
  tables.push_back(std::move(procs));

  TextTable sites{"Sites", {"Sites unique", "Name", "Type code", "Confidential right"}, {}};
  for (const ts::Site& row : ts::kSites) {
    // to_string widens the 8-bit type code to int, so 7 prints as the digit and not as a
    // character.
    sites.rows.push_back({std::to_string(row.sites_unique), std::string(row.name),
                          std::to_string(row.type_code), shown(row.confidential_right)});
  }
  tables.push_back(std::move(sites));

  TextTable technicians{"Technicians", {"Code", "Name", "Confidential right"}, {}};
  for (const ts::Technician& row : ts::kTechnicians) {
    technicians.rows.push_back(
        {std::string(row.code), std::string(row.name), shown(row.confidential_right)});
  }
  tables.push_back(std::move(technicians));

  // These rows come from single constants, not an array: "patient", "8", "0 (zero-filled)" and
  // "sample", "10", "3 (as typed)".
  tables.push_back({"ID formats",
                    {"Kind", "Width", "Justification"},
                    {{"patient", std::to_string(ts::kPatientIdWidth),
                      justification(ts::kPatientIdJustification)},
                     {"sample", std::to_string(ts::kSampleIdWidth),
                      justification(ts::kSampleIdJustification)}}});
  return tables;
}

}  // namespace hostcheck
