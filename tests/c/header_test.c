/* A C99 program that knows the library only through its public header: it starts the library,
 * captures a command's output into its own buffer and reads the version and status records. */
#include <stdio.h>
#include <string.h>

#include "tarv/tarv.h"

/* Counts failed checks so that one failure does not hide later ones; main turns any nonzero count
   into exit status 1. */
static int failures = 0;

/* Evaluates the condition once, as an argument, so a library call inside it runs exactly once; its
   source text and line go along for the message. */
#define CHECK(condition) check((condition), #condition, __LINE__)

static void check(int passed, const char* condition, int line) {
  if (passed) return;
  fprintf(stderr, "header_test.c:%d: failed: %s\n", line, condition);
  ++failures;
}

/* Zeroing the whole record first leaves no indeterminate bytes in fields that are not set here. */
static TARV_OUTPUT outputOf(uint32_t mode, char* buffer, uint64_t size) {
  TARV_OUTPUT output;
  memset(&output, 0, sizeof output);
  output.buffer = buffer;
  output.size = size;
  output.mode = mode;
  return output;
}

int main(void) {
  TARV_INIT_PARAMS params;
  memset(&params, 0, sizeof params);
  params.nonInteractive = 1;
  CHECK(tarv_Initialize(&params) == TARV_STATUS_SUCCESS);
  CHECK(tarv_IsInitialized() == 1);

  char captured[4096];
  TARV_OUTPUT capture = outputOf(TARV_OUTPUT_BUFFER, captured, sizeof captured);
  CHECK(tarv_SetOutput(&capture) == TARV_STATUS_SUCCESS);

  char program[] = "tarvex", version[] = "-ver";
  char* line[] = {program, version};
  /* The call is handed a console record, yet the text lands in `captured`: the output chosen with
     tarv_SetOutput takes precedence. */
  TARV_OUTPUT console = outputOf(TARV_OUTPUT_CONSOLE, NULL, 0);
  CHECK(tarv_GetNonInteractiveArgsOutput(2, line, &console) == TARV_STATUS_SUCCESS);
  CHECK(strcmp(captured,
               "Drifthold iSCSI HBA CLI\n"
               "Program Version : 1.6.00.20\n"
               "iRVXAPI : 00.06.03.32 OXRVX.DLL 06 IOCTL\n") == 0);

  /* A small buffer keeps its size less two characters, terminated, and nothing later. */
  char small[10];
  /* The fill makes an untouched byte recognisable: of 10 bytes, 8 hold text, index 8 the
     terminator and index 9 must still be 'x'. */
  memset(small, 'x', sizeof small);
  capture = outputOf(TARV_OUTPUT_BUFFER, small, sizeof small);
  CHECK(tarv_SetOutput(&capture) == TARV_STATUS_SUCCESS);
  CHECK(tarv_GetNonInteractiveArgsOutput(2, line, &console) == TARV_STATUS_SUCCESS);
  CHECK(strcmp(small, "Drifthol") == 0);
  CHECK(small[sizeof small - 1] == 'x');

  TARV_VERSION_INFO info;
  CHECK(tarv_GetVersion(&info) == TARV_STATUS_SUCCESS);
  CHECK(strcmp(info.productName, "Drifthold iSCSI HBA CLI") == 0);
  CHECK(strcmp(info.programVersion, "1.6.00.20") == 0);

  uint32_t count = 0;
  const TARV_STATUS_INFO* table = tarv_GetStatusTable(&count);
  /* The table's end row has code -1 and is included in the count. */
  CHECK(table != NULL && count > 1 && table[count - 1].code == -1);
  CHECK(strcmp(tarv_GetStatusDescription(TARV_STATUS_LIB_NOT_INITIALIZED),
               "Library not initialized.") == 0);

  /* Starts nonzero so that the zero checked below must have been written by the call. */
  uint64_t rc = 1;
  TARV_ARGS* args = tarv_GetBuiltArgsList("-ver", &rc);
  CHECK(args != NULL && rc == 0 && args->count == 1 && strcmp(args->args[0], "-ver") == 0);
  /* A null command line gives an empty list rather than a null pointer, and the result pointer may
     be null. */
  CHECK(tarv_GetBuiltArgsList(NULL, NULL)->count == 0);

  /* Byte 1 is never assigned; its zero from the memset is the second part of 192.0.2.1. */
  TARV_IPADDR address;
  memset(&address, 0, sizeof address);
  address.address[0] = 192;
  address.address[2] = 2;
  address.address[3] = 1;
  address.type = TARV_IPADDR_TYPE_IPV4;
  CHECK(strcmp(tarv_IPToStr(&address), "192.0.2.1") == 0);

  CHECK(tarv_SetOutput(&console) == TARV_STATUS_SUCCESS);
  CHECK(tarv_Cleanup() == TARV_STATUS_SUCCESS);
  if (failures != 0) return 1;
  puts("1 passed, 0 failed");
  return 0;
}
