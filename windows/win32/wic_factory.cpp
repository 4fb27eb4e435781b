/*
 * Creates the imaging factory inside this process and prints result codes as bare hex digits; COM
 * must already be started on the calling thread.
 */
#include "windows/win32/wic_factory.h"

#include <stdio.h>

HRESULT CreateWicFactory(IWICImagingFactory **factory) {
    return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                            IID_PPV_ARGS(factory));
}

std::string HresultDigits(HRESULT result) {
    char code[16];
    snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(result));
    return code;
}
