#include "grid/TextServices.h"

namespace grid {

TextServices& textServices()
{
    static TextServices s;
    return s;
}

} // namespace grid
