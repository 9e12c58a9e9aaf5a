// A circumference solid ("se", TJwwEntSldC in EntSldE) as the plain curve it
// lies along: the circle or the arc that replaces it in the conversion, and
// that a picture of the solid follows. One rule for both, so that a drawing
// before and after the conversion agree.
#pragma once

#include "JwwGaibu.h"

namespace JwwGaibu {

// A solid becomes a circle when its code `fl` is 100 and its flatness `he`
// is 1 within 1e-10 (a NaN flatness fails); every other solid becomes an
// arc.
bool BecomesCircle(const TJwwEntSldC& solid);

// The curve a solid becomes: the circle of its centre and radius, or the arc
// of its ellipse from its start over its span (the solid's angles are
// radians, the arc's degrees, counter-clockwise; a negative span gives the
// same ground from its other end), in line colour 2 where the solid had its
// own colour (kSolidOwnColour), the line type solid, no attribute bits.
TJwwEntCircle CircleFromSolid(const TJwwEntSldC& solid);
TJwwEntArc ArcFromSolid(const TJwwEntSldC& solid);

}  // namespace JwwGaibu
