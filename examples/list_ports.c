/* Lists the loaded adapter ports through the public interface: instance, model, serial number and
 * firmware version. Exits with 0 when at least one port was listed. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tarv/tarv.h>

int main(int argc, char** argv) {
  TARV_INIT_PARAMS params;
  TARV_DISCOVERED_ADAPTER* ports = NULL;
  uint32_t count = 0;
  uint32_t at;
  int32_t status;

  (void)argc;
  memset(&params, 0, sizeof params);
  params.programPath = argv[0];
  params.nonInteractive = 1;
  if (tarv_Initialize(&params) != TARV_STATUS_SUCCESS) return EXIT_FAILURE;
  status = tarv_ReLoadAdapters(1);
  if (status == 0) status = tarv_GetDiscoveredAdaptersCount(&count);
  if (status == 0 && count > 0) ports = calloc(count, sizeof *ports);
  if (ports != NULL) status = tarv_GetDiscoveredAdaptersInfo(&count, ports, count);
  for (at = 0; ports != NULL && at < count; ++at) {
    printf("%u %s %s %s\n", ports[at].position, ports[at].model, ports[at].serialNumber,
           ports[at].firmwareVersion);
  }
  tarv_Cleanup();
  free(ports);
  return status == 0 && ports != NULL && count > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
