/*
 * Typed UTF-8 text is decoded to one byte per character and checked against the allowed range and
 * the 12-character limit. Accepted text is written zero-padded into a record field. CheckPassword
 * does the tests, and AssignPassword does the tests and then the store.
 */
#include "password_text.h"

#include <algorithm>
#include <cstring>

namespace vkt {

std::optional<std::string> PasswordBytesFromUtf8(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        // Byte 0x00 decodes here as well, but PasswordCharAllowed then refuses it.
        if (b < 0x80) {
            c = b;
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // U+0080 to U+00FF take two bytes. Every other lead byte is a
            // character above U+00FF, an over-long form or no UTF-8 at all.
            c = char32_t((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        } else {
            return std::nullopt;
        }
        if (!PasswordCharAllowed(c))
            return std::nullopt;
        // Example: "é" is C3 A9, giving (0x03 << 6) | 0x29 = 0xE9, which is stored as that one
        // byte.
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

void StorePasswordField(std::uint8_t (&field)[13], std::string_view bytes)
{
    std::memset(field, 0, sizeof field);
    // At most 12 bytes go into the 13, so the last byte always stays zero.
    std::memcpy(field, bytes.data(), std::min<std::size_t>(bytes.size(), kPasswordMaxLength));
}

PasswordRefusal CheckPassword(std::string_view utf8, std::string *bytes)
{
    const std::optional<std::string> stored = PasswordBytesFromUtf8(utf8);
    if (!stored)
        return PasswordRefusal::Characters;
    // One stored byte stands for each character, so this counts characters.
    if (stored->size() > std::size_t(kPasswordMaxLength))
        return PasswordRefusal::Length;
    if (bytes)
        *bytes = *stored;
    return PasswordRefusal::None;
}

PasswordRefusal AssignPassword(RadioData &data, PasswordKind kind, std::string_view utf8)
{
    std::string bytes;
    const PasswordRefusal refusal = CheckPassword(utf8, &bytes);
    if (refusal == PasswordRefusal::None)
        StorePasswordField(kind == PasswordKind::Access ? data.accessPassword : data.radioPassword, bytes);
    return refusal;
}

// The typed texts are compared as given, before any conversion.
bool PasswordsMatch(std::string_view first, std::string_view second) { return first == second; }

} // namespace vkt
