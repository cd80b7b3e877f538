/*
 * Turns the deliverable list into callable functions: runnableBuilds picks a stem's builds, then
 * exportOf looks a name up in one of their images. Failures come back as text in *error. exportOf
 * leaves *error untouched on success, so test its returned pointer instead.
 */
#include "support/crossbuild.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "support/cpu.h"

namespace wyq::test {

std::string peerStreamsDir(std::string* error) {
  const char* dir = std::getenv("WYQ_PEER_STREAMS_DIR");
  *error = dir ? "" : "WYQ_PEER_STREAMS_DIR is not set (run the test through ctest)";
  return dir ? dir : "";
}

std::vector<Build> runnableBuilds(const char* stem, std::string* error) {
  std::vector<Build> v;
  error->clear();
  const char* list = std::getenv("WYQ_DELIVERABLES");
  if (!list) {
    *error = "WYQ_DELIVERABLES is not set (run the test through ctest)";
    return v;
  }
  std::ifstream in(list);
  if (!in) {
    *error = std::string("cannot read the deliverable list ") + list;
    return v;
  }
  // The underscore stops a stem from matching a longer one: "wyqs_" does not match "wyqsignal_x".
  const std::string prefix = std::string(stem) + "_";
  bool listed = false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    Build b;
    // Lines with fewer than five fields are skipped; extra fields are ignored.
    if (!(s >> b.name >> b.domain >> b.code >> b.path >> b.exports)) continue;
    if (b.name.compare(0, prefix.size(), prefix) != 0) continue;
    // Set before the processor check, so a stem whose builds all need a newer processor yields an
    // empty vector without an error.
    listed = true;
    if (processorRuns(b.code.c_str())) v.push_back(b);
  }
  if (!listed) *error = std::string("no build of ") + stem + " is listed in " + list;
  return v;
}

void* exportOf(const Build& build, const char* name, std::string* error) {
  // Images stay open for the life of the process: reopening costs, and closing gains nothing in a test.
  static std::map<std::string, void*> open;
  // A reference into the map, so the handle opened below is cached; a failed open leaves null and
  // is retried next call.
  void*& h = open[build.path];
  if (!h) h = dlopen(build.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* e = dlerror();
    *error = "cannot open " + build.path + ": " + (e ? e : "?");
    return nullptr;
  }
  void* sym = dlsym(h, name);
  if (!sym) *error = build.name + " does not export " + name;
  return sym;
}

}  // namespace wyq::test
