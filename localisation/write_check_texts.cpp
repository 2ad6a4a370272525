/*
 * Turns a verify's list of differing image blocks into a message that names what each block holds.
 * ControlsOfImageBlock maps a block to record ranges through RecordBytesOfImage, then keeps each
 * control from AllControls whose ShownBytes overlap any of those ranges, so the result stays in
 * page order. VerifyFailureText lists up to six blocks. For each block it names the band limits
 * when the block overlaps them, followed by up to six control labels, and it uses the "bytes no
 * setting shows" line when it has nothing to name.
 */
#include "write_check_texts.h"

#include "image_record_map.h"
#include "localisation.h"

#include <QStringList>

namespace vkt {

std::vector<ControlRef> ControlsOfImageBlock(const CodeplugImage &image, std::uint16_t address, std::size_t length)
{
    const std::vector<ByteRange> held = RecordBytesOfImage(image, address, length);
    std::vector<ControlRef> found;
    for (const ControlRef &c : AllControls()) {
        bool meets = false;
        for (const ByteRange &s : ShownBytes(c))
            for (const ByteRange &h : held)
                meets = meets || (s.offset < h.offset + h.size && h.offset < s.offset + s.size);
        if (meets)
            found.push_back(c);
    }
    return found;
}

QString VerifyFailureText(const std::vector<BlockRef> &mismatches, const CodeplugImage &sent)
{
    // A long list is cut so that the message stays readable; the count
    // says how much was left out.
    constexpr std::size_t kBlocksShown = 6;
    constexpr std::size_t kNamesShown = 6;
    constexpr std::size_t kBandLimitsSize = 40;
    QStringList lines;
    lines << MainText(kTextVerifyFailed).arg(mismatches.size());
    for (std::size_t i = 0; i < mismatches.size() && i < kBlocksShown; ++i) {
        const BlockRef &b = mismatches[i];
        // Four upper-case hex digits, zero-padded: address 0x3a0 gives "0x03A0".
        const QString where = QStringLiteral("0x") + QStringLiteral("%1").arg(b.address, 4, 16, QLatin1Char('0')).toUpper();
        QStringList names;
        // The band limits are bytes of the image that no control of the
        // record shows; they have a window of their own.
        if (b.address < addr::kBandLimits + kBandLimitsSize && addr::kBandLimits < b.address + b.length)
            names << MainText(kTextBandLimitsHeld);
        const std::vector<ControlRef> held = ControlsOfImageBlock(sent, b.address, b.length);
        for (std::size_t n = 0; n < held.size() && n < kNamesShown; ++n)
            names << ControlLabelText(held[n]);
        QString list = names.join(QStringLiteral(", "));
        // With 9 controls held, six labels are joined and the count argument is 3.
        if (held.size() > kNamesShown)
            list = MainText(kTextAndMore).arg(list).arg(held.size() - kNamesShown);
        lines << (names.isEmpty() ? MainText(kTextVerifyBlockUnshown).arg(where).arg(b.length)
                                  : MainText(kTextVerifyBlock).arg(where).arg(b.length).arg(list));
    }
    // With 8 differing blocks, six get a line and one more line counts the other 2.
    if (mismatches.size() > kBlocksShown)
        lines << MainText(kTextAndMore).arg(QStringLiteral("...")).arg(mismatches.size() - kBlocksShown);
    return lines.join(QLatin1Char('\n'));
}

} // namespace vkt
