// The demo name pools. Special patients have names of their own that are not
// here, so a name search finds them alone.
#include "host/store/demo_names.h"

namespace host::store {
namespace {

// Holds three fixed pools of text and hands each out as a read-only view, without copying.
// DemoRandom::pick draws an index below a pool's size, so order and length are part of what a seed
// means: adding, removing or moving an entry changes the names an old seed gives. With these 120
// entries a drawn value of 1000 gives 1000 % 120 = 40, "Green"; one more entry would make it 1000
// % 121 = 32, "Allen". Entries are plain ASCII, which leaves accented letters to special patients
// such as Mülheim.
constexpr std::string_view kLastNames[] = {
    "Smith",      "Johnson",   "Williams",  "Brown",     "Jones",        "Garcia",     "Miller",
    "Davis",      "Rodriguez", "Martinez",  "Hernandez", "Lopez",        "Gonzalez",   "Wilson",
    "Anderson",   "Thomas",    "Taylor",    "Moore",     "Jackson",      "Martin",     "Lee",
    "Perez",      "Thompson",  "White",     "Harris",    "Sanchez",      "Clark",      "Ramirez",
    "Lewis",      "Robinson",  "Walker",    "Young",     "Allen",        "King",       "Wright",
    "Scott",      "Torres",    "Nguyen",    "Hill",      "Flores",       "Green",      "Adams",
    "Nelson",     "Baker",     "Hall",      "Rivera",    "Campbell",     "Mitchell",   "Carter",
    "Roberts",    "Mueller",   "Schmidt",   "Schneider", "Fischer",      "Weber",      "Meyer",
    "Wagner",     "Becker",    "Schulz",    "Hoffmann",  "Rossi",        "Russo",      "Ferrari",
    "Esposito",   "Bianchi",   "Romano",    "Colombo",   "Ricci",        "Dubois",     "Moreau",
    "Laurent",    "Simon",     "Michel",    "Lefebvre",  "Leroy",        "Jansen",     "de Vries",
    "van Dijk",   "Bakker",    "Visser",    "Smit",      "van der Berg", "Nowak",      "Kowalski",
    "Wisniewski", "Novak",     "Horvat",    "Kovacs",    "Nagy",         "Popescu",    "Ivanov",
    "Petrov",     "Johansson", "Andersson", "Nilsson",   "Larsen",       "Hansen",     "Virtanen",
    "O'Brien",    "O'Connor",  "McDonald",  "MacKenzie", "McAllister",   "Murphy",     "Kelly",
    "Walsh",      "DeLuca",    "LaRue",     "D'Angelo",  "St. John",     "Fitzgerald", "Sullivan",
    "Kim",        "Park",      "Chen",      "Wang",      "Tanaka",       "Suzuki",     "Patel",
    "Singh",
};

// These 100 names and the 120 family names make at most 12,000 different pairs, so a larger set of
// patients drawn from them must repeat full names. A name alone therefore does not identify a
// patient.
constexpr std::string_view kFirstNames[] = {
    "James",   "Mary",      "Robert",  "Patricia",  "John",    "Jennifer", "Michael",  "Linda",
    "David",   "Elizabeth", "William", "Barbara",   "Richard", "Susan",    "Joseph",   "Jessica",
    "Thomas",  "Sarah",     "Charles", "Karen",     "Daniel",  "Lisa",     "Matthew",  "Nancy",
    "Anthony", "Betty",     "Mark",    "Margaret",  "Donald",  "Sandra",   "Steven",   "Ashley",
    "Paul",    "Dorothy",   "Andrew",  "Kimberly",  "Joshua",  "Emily",    "Kenneth",  "Donna",
    "Kevin",   "Michelle",  "Brian",   "Carol",     "George",  "Amanda",   "Timothy",  "Melissa",
    "Ronald",  "Deborah",   "Jason",   "Stephanie", "Edward",  "Rebecca",  "Jeffrey",  "Sharon",
    "Ryan",    "Laura",     "Jacob",   "Cynthia",   "Hans",    "Ursula",   "Klaus",    "Ingrid",
    "Marco",   "Giulia",    "Luca",    "Francesca", "Pierre",  "Chloe",    "Jean-Luc", "Amelie",
    "Jan",     "Anouk",     "Piotr",   "Agnieszka", "Mateja",  "Zoltan",   "Ioana",    "Dmitri",
    "Lars",    "Astrid",    "Mikko",   "Aino",      "Sean",    "Aoife",    "Liam",     "Niamh",
    "Mei",     "Hiroshi",   "Yuki",    "Min-jun",   "Priya",   "Arjun",    "Fatima",   "Omar",
    "Ana",     "Jose",      "Lucia",   "Mateo",
};

// No entry is empty, so a caller wanting the usual "" has to decide that before it picks from
// here.
constexpr std::string_view kListTexts[] = {
    "Ward 4B",  "ICU",     "Outpatient",  "Emergency", "Dialysis",
    "Oncology", "Private", "Study CR-17", "Maternity",
};

}  // namespace

// The span takes its length from the array, so callers follow a change in the pool without a count
// to update. It points at static storage and stays valid for the whole run.
std::span<const std::string_view> demo_last_names() {
  return kLastNames;
}

std::span<const std::string_view> demo_first_names() {
  return kFirstNames;
}

std::span<const std::string_view> demo_list_texts() {
  return kListTexts;
}

}  // namespace host::store
