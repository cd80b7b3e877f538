/* A program as a user writes it against an installed tree: the version query and one signal function of
 * the build it was linked with. Exit status 0 when both behave. */
#include <stdio.h>
#include <string.h>

#include <wyq/wyqsignal.h>

int main(void) {
  const VersionRecord* v = wyqsGetLibVersion();
  if (!v || strncmp(v->libraryName, "wyqSP ", 6) != 0) return 1;

  Wyq8u src[37], dst[37];
  for (int i = 0; i < 37; ++i) src[i] = (Wyq8u)(3 * i + 1);
  memset(dst, 0, sizeof dst);
  if (wyqsCopy_8u(src, dst, 37) != StatusOk) return 2;
  if (memcmp(src, dst, sizeof src) != 0) return 3;
  if (wyqsCopy_8u(src, NULL, 37) != ErrNullPointer) return 4;

  printf("%s %s: ok\n", v->libraryName, v->versionText);
  return 0;
}
