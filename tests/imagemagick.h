// Tests that make pictures with ImageMagick's convert skip, with a message, where it is not installed.
#pragma once

#include <unistd.h>

inline bool HaveImageMagick() { return access("/usr/bin/convert", X_OK) == 0; }

#define SKIP_WITHOUT_IMAGEMAGICK() \
    if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed"
