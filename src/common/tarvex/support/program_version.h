// The version of this program, as every screen, help and record shows it.
#pragma once

/// The program version, "1.6.00.20", in a static buffer that each call rewrites.
const char* getProgramVersion();
