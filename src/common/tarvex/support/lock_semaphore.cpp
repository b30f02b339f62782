#include "support/lock_semaphore.h"

#include <sys/ipc.h>
#include <sys/sem.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/text.h"

#include "core/core_utils.h"
#include "core/trace.h"

namespace {

// The set as the access lock knows it, changed through the lock's own operations.
constexpr int kSetMode = int(kAccessMutexMode);

constexpr size_t kAnswerSize = 256;

// One outcome line, for the console or for the trace.
struct Outcome {
  int result;
  int error;
};

template <typename Call>
Outcome attempt(Call call) {
  errno = 0;
  const int result = call();
  return {result, errno};
}

// The console side writes straight to standard output.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vprintf(format, arguments);
  va_end(arguments);
  fflush(stdout);
}

enum class Route { kConsole, kTrace };

[[gnu::format(printf, 2, 3)]] void report(Route route, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string line = formatTextList(format, arguments);
  va_end(arguments);
  if (route == Route::kConsole) {
    say("%s", line.c_str());
  } else {
    LOG_TRACE("%s", line.c_str());
  }
}

// Sets the lock free and reports how that went. The depth counter is set first: a process that
// found the new set takes the lock the moment semaphore 0 is free, and a counter set after that
// would wipe out its first level.
void initialise(int id, Route route) {
  Outcome outcome =
      attempt([&] { return setAccessMutexValue(id, kDepthSemaphore, kLockDepthFree); });
  if (outcome.result < 0) {
    report(route, "Init secondary failed, rc = %d, errno = %d (%s)\n", outcome.result,
           outcome.error, strerror(outcome.error));
    return;
  }
  outcome = attempt([&] { return setAccessMutexValue(id, kLockSemaphore, kLockFree); });
  if (outcome.result < 0) {
    report(route, "Init primary failed, rc = %d, errno = %d (%s)\n", outcome.result, outcome.error,
           strerror(outcome.error));
    return;
  }
  report(route, "Initialization complete, primary value = %d, secondary value = %d\n",
         accessMutexValue(id, kLockSemaphore), accessMutexValue(id, kDepthSemaphore));
}

// `format` takes the result, errno and its text.
void sayOutcome(const char* format, Outcome outcome) {
  say(format, outcome.result, outcome.error, strerror(outcome.error));
}

void sayValues(int id) {
  say("Primary value = %d, secondary value = %d\n", accessMutexValue(id, kLockSemaphore),
      accessMutexValue(id, kDepthSemaphore));
}

// Reads one typed line, trimmed; false at the end of input. The rest of a long line is dropped.
bool readAnswer(char (&answer)[kAnswerSize]) {
  if (!fgets(answer, sizeof answer, stdin)) return false;
  if (!strchr(answer, '\n')) {
    for (int c = getchar(); c != '\n' && c != EOF; c = getchar()) {
    }
  }
  answer[strcspn(answer, "\r\n")] = '\0';
  return true;
}

bool ask(const char* question, char (&answer)[kAnswerSize]) {
  say("%s", question);
  return readAnswer(answer);
}

int openSet(key_t key) { return semget(key, kAccessMutexSemaphores, kSetMode); }

// Takes one unit of a semaphore for this process, given back when the process ends.
Outcome take(int id, int semaphore) {
  const short flags = semaphore == kLockSemaphore ? IPC_NOWAIT : 0;
  return attempt([&] { return changeAccessMutex(id, semaphore, -1, flags); });
}

// The part of the dialogue after "delete?" was answered with neither yes, e nor a.
void offerRepairs(int id) {
  char answer[kAnswerSize];
  if (!ask("Do you want to acquire sem?  ", answer)) return;
  if (utils_theAnswerIsYES(answer)) {
    if (!ask("Which sempahore? (0 or 1)  ", answer)) return;
    const char* choice = answer + strspn(answer, " \t");
    sayOutcome("Return from semop = %d, errno = %d (%s)\n",
               take(id, *choice == '0' ? kLockSemaphore : kDepthSemaphore));
    sayValues(id);
  }
  if (!ask("Do you want to do a SETVAL on sem 1?  ", answer)) return;
  if (utils_theAnswerIsYES(answer)) {
    const int depth = accessMutexValue(id, kDepthSemaphore);
    sayOutcome("Return from semop = %d, errno = %d (%s)\n",
               attempt([&] { return setAccessMutexValue(id, kDepthSemaphore, depth - 1); }));
    sayValues(id);
  }
}

}  // namespace

int32_t initializeSemaphoreSet(key_t key) {
  const Outcome created =
      attempt([&] { return semget(key, kAccessMutexSemaphores, IPC_CREAT | IPC_EXCL | kSetMode); });
  LOG_TRACE("Return from semget = %d, errno = %d (%s)\n", created.result, created.error,
            strerror(created.error));
  if (created.result < 0 && created.error == EEXIST) {
    LOG_TRACE("Sem exists\n");
    return 0;
  }
  const int id = created.result >= 0 ? created.result : openSet(key);
  initialise(id, Route::kTrace);
  return 0;
}

int32_t maintainSemaphoreSet(key_t key) {
  const Outcome created =
      attempt([&] { return semget(key, kAccessMutexSemaphores, IPC_CREAT | IPC_EXCL | kSetMode); });
  sayOutcome("Return from semget = %d, errno = %d (%s)\n", created);
  if (created.result >= 0 || created.error != EEXIST) {
    const int id = created.result >= 0 ? created.result : openSet(key);
    initialise(id, Route::kConsole);
    return 0;
  }

  const Outcome opened = attempt([&] { return openSet(key); });
  sayOutcome("Return from get mutexID = %d, errno = %d (%s)\n", opened);
  sayValues(opened.result);
  char answer[kAnswerSize];
  if (!ask("Do you want to delete the sem?  ", answer)) return 0;
  if (utils_theAnswerIsYES(answer)) {
    const Outcome removed = attempt([&] { return semctl(opened.result, 0, IPC_RMID); });
    sayOutcome("Return from semctl = %d, errno = %d (%s)\n", removed);
    if (removed.result == 0)
      sayOutcome("Return from semget after delete = %d, errno = %d (%s)\n",
                 attempt([&] { return openSet(key); }));
    return 0;
  }
  if (answer[0] == 'e') exit(EXIT_SUCCESS);
  if (answer[0] == 'a') {
    // Watch until 'e'; the end of input ends the watch as well.
    do {
      const Outcome watched = attempt([&] { return openSet(key); });
      sayOutcome("Return from get mutexID = %d, errno = %d (%s)\n", watched);
      sayValues(watched.result);
      say("Waiting. . . . ");
    } while (readAnswer(answer) && answer[0] != 'e');
    return 0;
  }
  offerRepairs(opened.result);
  return 0;
}

int32_t iutils__initialize_semafor() { return initializeSemaphoreSet(mutexKey); }

int32_t iutils__kill_semafor() { return maintainSemaphoreSet(mutexKey); }
