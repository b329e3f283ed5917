// MulDiv: a * b / c in 64-bit arithmetic, rounded half away from zero; 0
// when c is 0. Dialog units and the chart's coordinate mapping both scale
// with it, so both round the same way.
#pragma once

namespace zelkova {

inline int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  long long n = static_cast<long long>(a) * b;
  long long half = (c > 0 ? c : -c) / 2;
  return static_cast<int>((n >= 0 ? n + half : n - half) / c);
}

}  // namespace zelkova
