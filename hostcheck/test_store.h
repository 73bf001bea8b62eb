// The test store an integrator prepares for lablookup-hostcheck, in the
// host's own form: what it must hold, and so what the checks expect. Dates
// are calendar dates; each host stores them its own way (our stand-in as
// yyyymmdd). The documentation's table and our stand-in's SQL script are
// made from these rows.
#ifndef HOSTCHECK_TEST_STORE_H
#define HOSTCHECK_TEST_STORE_H

#include <array>
#include <cstdint>
#include <string_view>

namespace hostcheck::test_store {

struct Date {
  int year = 0;  // 0: none
  int month = 0;
  int day = 0;
};

struct Patient {
  std::uint32_t unique;
  std::string_view pid;  // the PID as stored, before the host pads it
  std::string_view last_name;
  std::string_view first_name;
  std::string_view middle_initial;
  Date birth;   // year 0: no birth date
  bool listed;  // false: the list passes over it (a merged record)
  std::string_view list_text;
};

// PID order is unique order; name order (last, first) is another.
inline constexpr std::array<Patient, 5> kPatients = {{
    {1, "00000001", "WHITE", "WALTER", "W", {1950, 1, 1}, true, ""},
    {2, "00000002", "BAKER", "BETTY", "", {0, 0, 0}, true, ""},
    {3, "00000003", "MILLER", "MAX", "", {1960, 6, 15}, false, "MERGED INTO 00000004"},
    {4, "00000004", "MILLER", "MARY", "M", {1970, 12, 31}, true, ""},
    {5, "00000005", "ZIMMER", "ZOE", "", {1980, 2, 29}, true, ""},
}};

struct Sample {
  std::uint32_t unique;
  std::string_view id;  // the sample ID as stored
  std::uint32_t patient;
  Date date;
  bool marked;
  std::array<std::uint16_t, 3> procs;  // Procnos in order, 0 after the last
};

// In sample-ID order.
inline constexpr std::array<Sample, 5> kSamples = {{
    {11, "2600000001", 1, {2026, 1, 5}, false, {101, 102, 0}},
    {12, "2600000002", 4, {2026, 1, 6}, true, {103, 0, 0}},
    {13, "2600000003", 4, {2026, 1, 7}, false, {104, 0, 0}},
    {14, "2600000004", 1, {2026, 1, 8}, false, {0, 0, 0}},
    {15, "2600000005", 4, {2026, 1, 9}, false, {101, 103, 104}},
}};

struct Visit {
  std::uint32_t unique;
  std::uint32_t patient;
  std::string_view id;
  Date date;
};

// Patient 4 has more visits than a capacity of 3 holds.
inline constexpr std::array<Visit, 6> kVisits = {{
    {21, 1, "V0000021", {2026, 1, 5}},
    {41, 4, "V0000041", {2025, 3, 1}},
    {42, 4, "V0000042", {2025, 6, 1}},
    {43, 4, "V0000043", {2025, 9, 1}},
    {44, 4, "V0000044", {2025, 12, 1}},
    {45, 4, "V0000045", {2026, 1, 6}},
}};

struct Proc {
  std::uint16_t procno;
  std::string_view mnemonic;
  std::string_view name;
  bool panel;
  bool confidential;
  std::array<std::uint16_t, 2> members;  // a panel's, in order
};

inline constexpr std::array<Proc, 6> kProcs = {{
    {101, "GLU", "Glucose", false, false, {0, 0}},
    {102, "HBA1C", "Haemoglobin A1c", false, true, {0, 0}},
    {103, "K", "Potassium", false, false, {0, 0}},
    {104, "LIPID", "Lipid panel", true, false, {105, 106}},
    {105, "CHOL", "Cholesterol", false, false, {0, 0}},
    {106, "TRIG", "Triglycerides", false, true, {0, 0}},
}};

struct Site {
  std::uint32_t sites_unique;
  std::string_view name;
  std::int8_t type_code;
  bool confidential_right;
};

inline constexpr std::array<Site, 3> kSites = {{
    {1, "MAIN LABORATORY", 7, false},  // the technician's own right decides
    {2, "CLINIC", 1, true},
    {3, "OUTREACH", 2, false},
}};

struct Technician {
  std::string_view code;  // 4 characters
  std::string_view name;
  bool confidential_right;
};

inline constexpr std::array<Technician, 2> kTechnicians = {{
    {"AMS1", "A. M. Smith", true},
    {"BKL2", "B. K. Lee", false},
}};

// The configured ID formats: PIDs 8 wide, zero-filled; sample IDs 10 wide,
// left as typed.
inline constexpr std::int32_t kPatientIdWidth = 8;
inline constexpr std::int32_t kPatientIdJustification = 0;
inline constexpr std::int32_t kSampleIdWidth = 10;
inline constexpr std::int32_t kSampleIdJustification = 3;

}  // namespace hostcheck::test_store

#endif
