#pragma once

// The box answer decoders the box fuzz targets share: each decoder the link routes an
// assembled answer to, by the command that asked for it.
#include "records/HerstellerData.h"
#include "records/ScanStatusModel.h"
#include "records/TypData.h"
#include "records/ZaehlerBoxModel.h"

#include <QByteArrayView>

// Decodes `answer` as the answer to every command kind; a decoder that refuses it with its
// type error is passed over, as the link does.
inline void decodeEveryBoxAnswer(QByteArrayView answer)
{
    const auto attempt = [](auto decode) {
        try {
            decode();
        } catch (const JsonTypeError &) {
        }
    };
    attempt([&] { (void)zaehlerBoxModelFromJson(answer); });                   // commands 22, 31
    attempt([&] { (void)getZaehlerTyp(scanStatusTypModelFromJson(answer)); }); // 40, 42
    attempt([&] { (void)getHerstellerData(boxAnswerOrderedObject(answer)); }); // 41, 43
    // The one-pass reader of the count answers agrees with the general decoder.
    attempt([&] {
        if (herstellerDataFromJson(answer) != getHerstellerData(boxAnswerOrderedObject(answer)))
            __builtin_trap();
    });
}
