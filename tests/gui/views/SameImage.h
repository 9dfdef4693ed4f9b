/*
 * Gives tests a gtest assertion that two bitmaps match pixel for pixel, naming the size or the
 * pixels when they do not.
 */
#pragma once

#include <cstring>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

// Whether two bitmaps show the same picture, pixel for pixel.
inline testing::AssertionResult SameImage(const wxBitmap& actual, const wxBitmap& expected)
{
    if (!actual.IsOk() || !expected.IsOk())
        return testing::AssertionFailure() << "a bitmap is not valid";
    const wxImage a = actual.ConvertToImage();
    const wxImage b = expected.ConvertToImage();
    if (a.GetSize() != b.GetSize())
        return testing::AssertionFailure() << "size " << a.GetWidth() << "x" << a.GetHeight() << " instead of "
                                           << b.GetWidth() << "x" << b.GetHeight();
    // wxImage keeps RGB as three bytes per pixel with alpha apart, so only colour is compared; the
    // size check above makes both buffers the same length.
    if (std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) != 0)
        return testing::AssertionFailure() << "pixels differ";
    return testing::AssertionSuccess();
}
