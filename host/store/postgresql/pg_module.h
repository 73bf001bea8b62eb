/* The table of liblabhost_postgresql.so: the libpq functions the PostgreSQL
 * backend calls, and nothing of ours. libpq and the libraries it brings
 * (TLS, Kerberos, LDAP) are some twenty more to map and relocate, which a
 * process on a SQLite file never needs: the backend lives in the store and
 * loads this module on its first command (pg_loader.h). A C module over a C
 * library: no C++ type, exception or allocation of ours crosses it, so a
 * program that holds its own C++ runtime loads it as any other. */
#ifndef HOST_STORE_POSTGRESQL_PG_MODULE_H
#define HOST_STORE_POSTGRESQL_PG_MODULE_H

#include <libpq-fe.h>

/* Bumped whenever the table changes; a module of another layout is refused. */
#define LABHOST_PG_MODULE_LAYOUT 5
/* The file name, looked for where the store's modules lie only. */
#define LABHOST_PG_MODULE_FILE "liblabhost_postgresql.so"
/* The one symbol the module exports: it answers its table. */
#define LABHOST_PG_MODULE_ENTRY "labhost_postgresql_functions"

/* Every libpq function the backend calls, once: the table's members, each of
 * libpq's own type and name, in this order. */
#define LABHOST_LIBPQ_FUNCTIONS(X) \
  X(PQconnectdbParams)             \
  X(PQstatus)                      \
  X(PQfinish)                      \
  X(PQerrorMessage)                \
  X(PQsetNoticeProcessor)          \
  X(PQparameterStatus)             \
  X(PQtransactionStatus)           \
  X(PQexec)                        \
  X(PQexecParams)                  \
  X(PQprepare)                     \
  X(PQdescribePrepared)            \
  X(PQexecPrepared)                \
  X(PQsendQuery)                   \
  X(PQgetResult)                   \
  X(PQputCopyData)                 \
  X(PQputCopyEnd)                  \
  X(PQresultStatus)                \
  X(PQresultErrorMessage)          \
  X(PQresultErrorField)            \
  X(PQntuples)                     \
  X(PQnfields)                     \
  X(PQnparams)                     \
  X(PQftype)                       \
  X(PQgetvalue)                    \
  X(PQgetlength)                   \
  X(PQgetisnull)                   \
  X(PQcmdStatus)                   \
  X(PQcmdTuples)                   \
  X(PQclear)

#ifdef __cplusplus
// NOLINTNEXTLINE(bugprone-macro-parentheses): a name to declare and qualify, not an expression
#define LABHOST_LIBPQ_MEMBER(name) decltype(&::name) name;
#else
// NOLINTNEXTLINE(bugprone-macro-parentheses): a name to declare and qualify, not an expression
#define LABHOST_LIBPQ_MEMBER(name) __typeof__(&name) name;
#endif

typedef struct LabhostPgFunctions {
  int layout; /* LABHOST_PG_MODULE_LAYOUT, read before anything else */
  LABHOST_LIBPQ_FUNCTIONS(LABHOST_LIBPQ_MEMBER)
} LabhostPgFunctions;

#undef LABHOST_LIBPQ_MEMBER

#endif
