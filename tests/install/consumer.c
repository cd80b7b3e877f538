/* A program as a user writes it against an installed tree: the version query and a vector addition of the
 * build it was linked with. Exit status 0 when both behave. */
#include <stdio.h>
#include <string.h>

#include <wyq/wyqsignal.h>

int main(void) {
  const VersionRecord* v = wyqsGetLibVersion();
  if (!v || strncmp(v->libraryName, "wyqSP ", 6) != 0) return 1;

  Wyq32f a[37], b[37], sum[37];
  for (int i = 0; i < 37; ++i) {
    a[i] = (Wyq32f)i;
    b[i] = 0.5f * (Wyq32f)i;
  }
  if (wyqsAdd_32f(a, b, sum, 37) != StatusOk) return 2;
  for (int i = 0; i < 37; ++i)
    if (sum[i] != 1.5f * (Wyq32f)i) return 3;
  if (wyqsAdd_32f(a, b, NULL, 37) != ErrNullPointer) return 4;

  printf("%s %s: ok\n", v->libraryName, v->versionText);
  return 0;
}
