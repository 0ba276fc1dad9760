#pragma once

#include <QString>

// The handler a message goes to. The router tries its tests in a fixed order and the first that
// holds decides; nothing of an earlier message is remembered.
enum class Route {
    Greeting,
    Help,
    PracticeData,
    Box,
    PlaceOfService,
    Cpt,
    Hcpcs,
    Modifier,
    DiagnosisCode,
    DiagnosisWords,
    Denial,
    Npi,
    Insurance,
    PriorAuth,
    Edi,
    Tips,
    General,
};

struct RouteDecision {
    Route route;
    QString box; // the extracted box text, for Route::Box
};

class MessageRouter final {
public:
    // lowered: the message lower-cased and trimmed; typed: the message as typed.
    static RouteDecision route(const QString& lowered, const QString& typed);
    // The handler's name, as tests and logs show it ("_handle_box_question").
    static const char* handler_name(Route route);
};
