/*
 * Tests pixel membership by linear search, answering false once the index list is dropped.
 */
#include "imaging/pixels/ColorRegion.h"

#include <algorithm>

namespace QuilletSpace {

bool ColorRegion::Holds(std::int32_t index) const {
    return colorsIndex && std::find(colorsIndex->begin(), colorsIndex->end(), index) != colorsIndex->end();
}

}  // namespace QuilletSpace
