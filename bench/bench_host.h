// What the benchmarks give the lookups as their host: a caller context built
// byte by byte as a host builds it, the headless screen and its keys, and the
// stand-in store configured on a chosen file.
#ifndef BENCH_BENCH_HOST_H
#define BENCH_BENCH_HOST_H

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "hostapi/text_screen.h"

namespace bench {

class BenchHost {
 public:
  BenchHost();
  // The stand-in store on `path`, working context 0x1A2B3C4D.
  void use_store(const std::string& path);
  void set_tech_code(const char (&code)[5]);
  void press(std::initializer_list<TsKey> keys);
  const void* context() const { return context_.data(); }

 private:
  std::array<unsigned char, 64> context_{};
  std::array<unsigned char, 32> attributes_{};
  std::array<unsigned char, 48> operator_record_{};
};

}  // namespace bench

#endif
