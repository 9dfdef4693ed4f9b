#pragma once

// Everything in ZantUSB is hidden unless it carries this mark: the
// data-model classes and the flat functions are the library's interface.
#define ZANTUSB_API __attribute__((visibility("default")))
