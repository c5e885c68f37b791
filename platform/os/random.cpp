#include "platform/os/random.h"

namespace zelt::os {

Random& ProcessRandom() {
  static Random random;
  return random;
}

}  // namespace zelt::os
