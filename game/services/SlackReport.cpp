/*
 * Turns an exception into a chat message made of section blocks and sends it with one HTTP POST.
 * Post looks up the address first and calls Build only when there is one; Build gathers the
 * exception's fields and the device's details, using the two helpers to wrap a line as a block and
 * to flatten the data map to text. Nothing is kept between calls.
 */
#include "game/services/SlackReport.h"

#include "engine/net/HttpClient.h"
#include "game/common/Constants.h"
#include "game/services/Utils.h"
#include "platform/DeviceInfo.h"
#include "platform/ErrorReportRoute.h"

namespace Kestrune {
namespace {
// The line ends up one level down, as {"type":"section","text":{"type":"mrkdwn","text":line}}.
nlohmann::ordered_json Section(const std::string& line) {
    nlohmann::ordered_json text;
    text["type"] = "mrkdwn";
    text["text"] = line;
    nlohmann::ordered_json block;
    block["type"] = "section";
    block["text"] = std::move(text);
    return block;
}

std::string DataAsJson(const std::map<std::string, std::string>& data) {
    // Starting from an explicit object makes an empty map print as {} instead of null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : data) object[key] = value;
    // An invalid UTF-8 byte would make a plain dump throw, and Post would then drop the whole
    // report.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace

nlohmann::ordered_json SlackReport::Build(const Exception& exception) {
    using Platform::DeviceInfo;
    const std::string platform = DeviceInfo::PlatformName();
    const std::string message = exception.Message();

    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    blocks.push_back(Section("*Platform:* " + platform));
    blocks.push_back(Section("*Message:* " + message));
    blocks.push_back(Section("*Stack Trace:* " + exception.StackTrace));
    blocks.push_back(Section("*Source:* " + exception.Source));
    blocks.push_back(Section("*Target Site:* " + exception.TargetSite));
    // Without an inner exception the label stands alone, so the blocks keep their number and
    // order.
    blocks.push_back(Section("*Inner Exception:* " +
                             (exception.InnerException ? exception.InnerException->ToString() : std::string())));
    blocks.push_back(Section("*Data:* " + DataAsJson(exception.Data)));
    blocks.push_back(Section("*Device name:* " + DeviceInfo::DeviceName() + "\n" + "*Device model:* " +
                             DeviceInfo::DeviceModel() + "\n" + "Device id hash: " + Utils::GetDeviceIdDigest()));

    nlohmann::ordered_json report;
    report["text"] = "(" + platform + ") " + message;
    report["blocks"] = std::move(blocks);
    return report;
}

void SlackReport::Post(const Exception& exception) {
    // The try also spans the address lookup and Build, so an exception thrown while the report is
    // being put together ends here too.
    try {
        std::string url = Platform::ErrorReportRoute::Address(Constants::SlackWebhookUrl());
        if (url.empty()) return;
        Engine::HttpRequest request;
        request.Method = "POST";
        request.Url = std::move(url);
        request.Headers.emplace_back("Content-Type", "application/json");
        // nlohmann writes UTF-8; invalid bytes in a message are replaced rather than losing the report.
        request.Body = Build(exception).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // The reply, good or bad, is of no interest: a report about a failed report could loop.
        Engine::HttpClient::Current().Send(std::move(request), [](const Engine::HttpResult&) {});
    } catch (...) {
    }
}

}  // namespace Kestrune
