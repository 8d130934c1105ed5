#pragma once

#include "scan/array_scan.h"

namespace wr745n::device {

// The status array of the status page (frame/router_paths.h).
inline constexpr char kStatusMarker[] = "varstatusPara=newArray";

// Elements 5 and 6 of the status array: quoted strings on lines of their own.
inline constexpr FieldRequest kFirmware = QuotedValueOnItsOwnLine(4);
inline constexpr FieldRequest kHardware = QuotedValueOnItsOwnLine(5);

}  // namespace wr745n::device
