#pragma once
// Point-list ids written out in a test.
#include <initializer_list>

#include "core/points.h"

namespace mv::test {

inline IdList Ids(std::initializer_list<Integer> v) {
  IdList l;
  for (Integer x : v) l.Append(x);
  return l;
}

}  // namespace mv::test
