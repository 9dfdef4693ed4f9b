#pragma once

// Everything in ZantWAV is hidden unless it carries this mark.
#define ZANTWAV_API __attribute__((visibility("default")))
