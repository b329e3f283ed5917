// An allocator for the builder's large arrays that are read or written at
// scattered places (the name table, the record numbers of names, the
// chain's links): their memory is asked for in huge pages where the system
// gives them on request, so that the processor's cache of page addresses
// covers a whole array of ten million names and a scattered access costs
// one miss, not two.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace zelkova::build {

template <class T>
struct CHugePageAllocator {
  using value_type = T;
  static constexpr size_t kHugePage = size_t(2) << 20;

  CHugePageAllocator() = default;
  template <class U>
  CHugePageAllocator(const CHugePageAllocator<U>&) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    if (n * sizeof(T) < kHugePage)
      ::operator delete(p);
    else
      std::free(p);
  }
  template <class U>
  bool operator==(const CHugePageAllocator<U>&) const { return true; }
};

template <class T>
using HugeVector = std::vector<T, CHugePageAllocator<T>>;

}  // namespace zelkova::build
