#pragma once

#include <QString>

// The program's own encoded form of the packaged routine files. It hides their text from a casual
// reader and protects nothing: anyone with this code can decode it.
namespace mdEncDec {

// Base64 lines of the scrambled UTF-8 bytes
QString f_Encode(const QString& text);
// The plain text of an encoded one; "" when the text is not in the encoded form
QString f_Decode(const QString& text);

} // namespace mdEncDec
