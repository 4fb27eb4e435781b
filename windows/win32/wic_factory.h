// The Windows Imaging Component as its users here start it, and a failed
// call's code as Windows writes it, for their messages.
#pragma once

#include <wincodec.h>
#include <windows.h>

#include <string>

HRESULT CreateWicFactory(IWICImagingFactory **factory);
// Eight hex digits, as "80070002".
std::string HresultDigits(HRESULT result);
