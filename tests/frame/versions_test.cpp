// The version record of every deliverable of this word size, checked from one table, and the symbols
// that must stay inside each image.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "wyq/wyqtypes.h"

extern "C" int wyq_header_c_probe(void);

namespace {

struct Deliverable {
  std::string name, domain, code, path;
};

std::vector<Deliverable> deliverables() {
  std::vector<Deliverable> v;
  const char* list = std::getenv("WYQ_DELIVERABLES");
  if (!list) return v;
  std::ifstream in(list);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    Deliverable d;
    std::string exports;
    if (s >> d.name >> d.domain >> d.code >> d.path >> exports) v.push_back(d);
  }
  return v;
}

struct DomainRow {
  const char* domain;
  const char* query;
  const char* word;
};
const DomainRow kDomains[] = {
    {"image", "wyqiGetLibVersion", "wyqIP"},    {"vision", "wyqcvGetLibVersion", "wyqCV"},
    {"signal", "wyqsGetLibVersion", "wyqSP"},   {"color", "wyqccGetLibVersion", "wyqCC"},
    {"vecmath", "wyqvmGetLibVersion", "wyqVM"}, {"compress", "wyqdcGetLibVersion", "wyqDC"},
    {"string", "wyqchGetLibVersion", "wyqCH"},
};

struct CodeRow {
  const char* code;
  const char* word;
};
const CodeRow kCodes[] = {{"r8", "AVX2"}, {"r7", "AVX"}, {"r5", "SSE4.2"}, {"r6", "Onyr"},
                          {"j8", "AVX2"}, {"j7", "AVX"}, {"j5", "SSE4.2"}, {"j6", "Onyr"}};

template <class Row, size_t N>
const Row* find(const Row (&rows)[N], const std::string& key, const char* Row::*field) {
  for (const Row& r : rows)
    if (key == r.*field) return &r;
  return nullptr;
}

TEST(VersionRecord, LayoutOfThisWordSize) {
  if (sizeof(void*) == 8) {
    EXPECT_EQ(sizeof(VersionRecord), 48u);
    EXPECT_EQ(offsetof(VersionRecord, libraryName), 24u);
    EXPECT_EQ(offsetof(VersionRecord, versionText), 32u);
    EXPECT_EQ(offsetof(VersionRecord, buildDateText), 40u);
  } else {
    EXPECT_EQ(sizeof(VersionRecord), 32u);
    EXPECT_EQ(offsetof(VersionRecord, libraryName), 20u);
    EXPECT_EQ(offsetof(VersionRecord, versionText), 24u);
    EXPECT_EQ(offsetof(VersionRecord, buildDateText), 28u);
  }
  EXPECT_EQ(offsetof(VersionRecord, targetCode), 16u);
}

TEST(VersionRecord, EveryDeliverable) {
  const auto libs = deliverables();
  ASSERT_FALSE(libs.empty()) << "no deliverables listed in WYQ_DELIVERABLES";
  const VersionRecord* first = nullptr;
  for (const auto& d : libs) {
    SCOPED_TRACE(d.name);
    const DomainRow* dom = find(kDomains, d.domain, &DomainRow::domain);
    const CodeRow* cod = find(kCodes, d.code, &CodeRow::code);
    ASSERT_TRUE(dom && cod);
    void* h = dlopen(d.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    using Query = const VersionRecord* (*)();
    auto q = reinterpret_cast<Query>(dlsym(h, dom->query));
    ASSERT_NE(q, nullptr);
    const VersionRecord* v = q();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, q());

    const std::string name = std::string(dom->word) + " " + cod->word + " (" + d.code + ")";
    EXPECT_STREQ(v->libraryName, name.c_str());
    EXPECT_EQ(v->targetCode[0], d.code[0]);
    EXPECT_EQ(v->targetCode[1], d.code[1]);
    EXPECT_EQ(v->targetCode[2], 0);
    EXPECT_EQ(v->targetCode[3], 0);
    if (sizeof(void*) == 8) {
      const unsigned char* pad = reinterpret_cast<const unsigned char*>(v) + 20;
      EXPECT_EQ(pad[0] | pad[1] | pad[2] | pad[3], 0);
    }
    EXPECT_EQ(std::strlen(v->versionText), 22u);
    EXPECT_EQ(std::strlen(v->buildDateText), 11u);
    if (!first) {
      first = v;
    } else {  // one release: numbers and version text agree across every image
      EXPECT_EQ(v->major, first->major);
      EXPECT_EQ(v->minor, first->minor);
      EXPECT_EQ(v->patch, first->patch);
      EXPECT_EQ(v->revision, first->revision);
      EXPECT_STREQ(v->versionText, first->versionText);
    }

    // What stays inside the image: implementation, cell, module hooks, the record itself.
    const std::string impl = d.code + "_" + dom->query;
    const std::string cell = std::string(dom->query) + "_arraddr";
    for (const char* hidden : {impl.c_str(), cell.c_str(), "initializer", "destructor", "s_libVer"})
      EXPECT_EQ(dlsym(h, hidden), nullptr) << hidden;
    if (first != v) dlclose(h);
  }
}

TEST(PublicHeaders, CompileAsC) { EXPECT_EQ(wyq_header_c_probe(), 0); }

}  // namespace
