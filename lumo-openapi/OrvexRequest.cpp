#include "lumo-openapi/OrvexRequest.h"

#include "compat/foundation/JSON.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Text.h"
#include "compat/uikit/UIImage.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OvApiTool.h"

namespace lumo {

const char* const kOrvexMultipartBoundary = "mc6YL1ytket599KP61xo9h78e5T9qMk9eC33NGR6";
const char* const kOrvexErrDomain = "orvexErrDomain";

namespace {

const double kRequestTimeout = 60.0;
const double kStatusInterval = 0.25;
const int kServerRefused = 10000;

std::string escapedValue(const fnd::Value& v) {
  return fnd::percentEscape(v.isString() ? v.str() : v.stringValue(), fnd::kQueryValueEscapes);
}

std::string textOf(const fnd::Bytes& data) {
  return fnd::stringWithUTF8OrGB18030Bytes(data).value_or(std::string());
}

}  // namespace

std::shared_ptr<OrvexRequest> OrvexRequest::getRequestWithParams(const OrvexParams& params,
                                                                 const std::string& httpMethod,
                                                                 OrvexRequestDelegate* delegate,
                                                                 const std::string& requestURL) {
  std::shared_ptr<OrvexRequest> r(new OrvexRequest());
  r->params_ = params;
  r->httpMethod_ = httpMethod;
  r->delegate_ = delegate;
  r->url_ = requestURL;
  return r;
}

std::string OrvexRequest::serializeURL(const std::string& url, const OrvexParams& params,
                                       const std::string& /*httpMethod*/) {
  std::string query;
  for (const auto& e : params.values) {
    if (e.second.isData()) continue;  // pictures and data never go into a URL
    if (!query.empty()) query += "&";
    query += e.first.stringValue() + "=" + escapedValue(e.second);
  }
  return url + (url.find('?') != std::string::npos ? "&" : "?") + query;
}

OrvexRequest::~OrvexRequest() {
  if (statusTimer_) statusTimer_->invalidate();
  if (connection_) connection_->cancel();
}

void OrvexRequest::utfAppendBody(fnd::Bytes& body, const std::string& text) {
  body.insert(body.end(), text.begin(), text.end());
}

fnd::Bytes OrvexRequest::generateOtherPostBody() const {
  std::string body;
  for (const auto& e : params_.values) {
    if (!body.empty()) body += "&";
    body += e.first.stringValue() + "=" + escapedValue(e.second);
  }
  return fnd::Bytes(body.begin(), body.end());
}

fnd::Bytes OrvexRequest::generatePostBody() const {
  const std::string boundary = kOrvexMultipartBoundary;
  fnd::Bytes body;
  utfAppendBody(body, "--" + boundary + "\r\n");
  std::vector<std::pair<std::string, fnd::Bytes>> files;
  std::string fileName;
  bool first = true;
  auto separate = [&] {
    if (!first) utfAppendBody(body, "\r\n--" + boundary + "\r\n");
    first = false;
  };
  for (const auto& e : params_.values) {
    const std::string name = e.first.stringValue();
    if (e.second.isData()) {
      files.emplace_back(name, e.second.bytes());
      continue;
    }
    if (name == "filename" && e.second.isString()) {
      fileName = e.second.str();
      continue;
    }
    separate();
    utfAppendBody(body, "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n");
    utfAppendBody(body, e.second.isString() ? e.second.str() : e.second.stringValue());
  }
  for (const auto& image : params_.images)
    files.emplace_back(image.first, UIImageJPEGRepresentation(image.second, 0.4));
  if (fileName.empty()) fileName = "picture";
  for (const auto& f : files) {
    separate();
    utfAppendBody(
        body, "Content-Disposition: form-data; name=\"" + f.first + "\"; filename=\"" + fileName + "\"\r\n");
    utfAppendBody(body, "Content-Type: image/jpeg\r\n\r\n");
    body.insert(body.end(), f.second.begin(), f.second.end());
  }
  utfAppendBody(body, "\r\n--" + boundary + "--\r\n");
  return body;
}

void OrvexRequest::connect() {
  auto keep = shared_from_this();
  if (delegate_) delegate_->requestLoading(this);
  std::string urlText = httpMethod_ == "GET" ? serializeURL(url_, params_, httpMethod_) : url_;
  fnd::NSURLRequest request(urlText, fnd::NSURLRequestReloadIgnoringLocalCacheData, kRequestTimeout);
  request.setValueForHTTPHeaderField("OrvexConnect", "User-Agent");
  request.setHTTPMethod(httpMethod_);
  fnd::Value skey = params_.values.objectForKey(fnd::Value("skey"));
  fnd::Value uin = params_.values.objectForKey(fnd::Value("uin"));
  if (skey.isString() && !skey.str().empty() && uin.isString() && !uin.str().empty())
    request.setValueForHTTPHeaderField(
        "_uin=" + uin.str() + ";_oskey=" + skey.str() + ";uin=" + uin.str() + ";skey=" + skey.str() + ";",
        "Cookie");
  if (httpMethod_ == "POST") {
    bool files = !params_.images.empty();
    for (const auto& e : params_.values) files = files || e.second.isData();
    if (files) {
      request.setValueForHTTPHeaderField(
          std::string("multipart/form-data; boundary=") + kOrvexMultipartBoundary, "Content-Type");
      request.setHTTPBody(generatePostBody());
    } else {
      request.setHTTPBody(generateOtherPostBody());
    }
    if (statusTimer_) statusTimer_->invalidate();
    std::weak_ptr<OrvexRequest> weak = keep;
    statusTimer_ = fnd::NSTimer::scheduledTimerWithTimeInterval(kStatusInterval, true, [weak](fnd::NSTimer*) {
      if (auto r = weak.lock()) r->updateStatus();
    });
  }
  sent_ = request;
  responseText_.clear();
  self_ = keep;
  connection_ = fnd::NSURLConnection::create(request, this, false);
  connection_->start();
}

void OrvexRequest::cancel() {
  if (!connection_) return;
  auto keep = shared_from_this();
  if (statusTimer_) statusTimer_->invalidate();
  statusTimer_.reset();
  connection_->cancel();
  connection_.reset();
  delegate_ = nullptr;
  self_.reset();
}

fnd::NSError OrvexRequest::formError(int code, const fnd::Dictionary& userInfo) {
  return fnd::NSError(kOrvexErrDomain, code, userInfo);
}

fnd::Value OrvexRequest::parseJsonResponse(const fnd::Bytes& data, std::optional<fnd::NSError>* error) {
  std::string text = textOf(data);
  if (text == "true") return fnd::Value(fnd::Dictionary{{"result", "true"}});
  if (text == "false") {
    if (error) *error = formError(kServerRefused, {{"error_msg", "This operation can not be completed"}});
    return fnd::Value();
  }
  fnd::Value result = fnd::NSJSONSerialization::JSONObjectWithString(text);
  if (!result.isDictionary()) return result;  // an array as it is; null for no JSON
  const fnd::Dictionary& d = result.dict();
  if (d.find(fnd::Value("error"))) {
    if (error) *error = formError(kServerRefused, d);
    return fnd::Value();
  }
  if (const fnd::Value* code = d.find(fnd::Value("error_code"))) {
    if (error) *error = formError(code->intValue(), d);
    return fnd::Value();
  }
  if (d.find(fnd::Value("error_msg")) || d.find(fnd::Value("error_reason"))) {
    if (error) *error = formError(kServerRefused, d);
  }
  return result;
}

void OrvexRequest::handleResponseData(const fnd::Bytes& data) {
  auto keep = shared_from_this();
  if (delegate_) delegate_->requestDidLoadRawResponse(this, data);
  if (!delegate_) return;
  std::optional<fnd::NSError> error;
  fnd::Value result = parseJsonResponse(data, &error);
  if (error) {
    failWithError(*error);
    return;
  }
  if (delegate_) delegate_->requestDidLoad(this, result.isNull() ? fnd::Value::data(data) : result, data);
}

void OrvexRequest::failWithError(const fnd::NSError& error) {
  if (delegate_) delegate_->requestDidFailWithError(this, error);
}

void OrvexRequest::updateStatus() {
  if (httpMethod_ != "POST" || upTotalBytesWritten_ == 0 || upTotalBytesExpectedToWrite_ == 0) return;
  if (delegate_)
    delegate_->requestDidSendBodyData(this, upTotalBytesWritten_ - uplastTotalBytesWritten_,
                                      upTotalBytesWritten_, upTotalBytesExpectedToWrite_);
  uplastTotalBytesWritten_ = upTotalBytesWritten_;
}

void OrvexRequest::connectionDidReceiveResponse(fnd::NSURLConnection*,
                                                const fnd::NSHTTPURLResponse& response) {
  responseText_.clear();
  if (delegate_) delegate_->requestDidReceiveResponse(this, response);
}

void OrvexRequest::connectionDidReceiveData(fnd::NSURLConnection*, const fnd::Bytes& data) {
  responseText_.insert(responseText_.end(), data.begin(), data.end());
}

void OrvexRequest::connectionDidFinishLoading(fnd::NSURLConnection*) {
  auto keep = shared_from_this();
  fnd::Bytes data;
  data.swap(responseText_);
  end();
  handleResponseData(data);
}

void OrvexRequest::connectionDidFailWithError(fnd::NSURLConnection*, const fnd::NSError& error) {
  auto keep = shared_from_this();
  end();
  failWithError(error);
}

void OrvexRequest::end() {
  if (statusTimer_) statusTimer_->invalidate();
  statusTimer_.reset();
  connection_.reset();
  self_.reset();
}

// --- APIBase ---

namespace {
int g_apiBaseSeq = 0;  // main thread only
}

APIBase::APIBase(Selector selector, const std::string& httpMethod, const fnd::Value& userData,
                 APIBaseDelegate* delegate)
    : httpMethod_(httpMethod),
      selector_(std::move(selector)),
      seq_(getApiBaseSeq()),
      delegate_(delegate),
      userData_(userData) {}

APIBase::~APIBase() { cancel(); }

int APIBase::getApiBaseSeq() { return ++g_apiBaseSeq; }

void APIBase::cancel() {
  if (!request_) return;
  request_->setDelegate(nullptr);
  request_->cancel();
  request_.reset();
}

std::shared_ptr<OrvexRequest> APIBase::openUrl(const std::string& url, const std::string& token,
                                               const std::string& openid, const std::string& appid,
                                               OrvexParams& params) {
  return open(url, appid, params, "access_token", token, "openid", openid);
}

std::shared_ptr<OrvexRequest> APIBase::openUrlBySkey(const std::string& url, const std::string& skey,
                                                     const std::string& uin, const std::string& appid,
                                                     OrvexParams& params) {
  return open(url, appid, params, "skey", skey, "uin", uin);
}

std::shared_ptr<OrvexRequest> APIBase::open(const std::string& url, const std::string& appid,
                                            OrvexParams& params, const char* firstKey,
                                            const std::string& first, const char* secondKey,
                                            const std::string& second) {
  const fnd::Value userDataKey("userData");
  if (const fnd::Value* u = params.values.find(userDataKey)) {
    userData_ = *u;
    params.values.removeObjectForKey(userDataKey);
  }
  for (const auto& e : OvApiTool::SDKInfo()) params.values.setObject(e.second, e.first);
  params.set("format", "json");
  if (!appid.empty()) params.set("oauth_consumer_key", appid);
  if (!first.empty()) params.set(firstKey, first);
  if (!second.empty()) params.set(secondKey, second);
  if (!first.empty() || !second.empty()) noteCredentialsTo(url);
  cancel();
  request_ = OrvexRequest::getRequestWithParams(params, httpMethod_, this, url);
  std::shared_ptr<OrvexRequest> r = request_;
  r->connect();
  return r;
}

std::optional<std::string> APIBase::parsePermissionFromURL(const std::string& url) {
  const std::string strip = "/ \t\r\n";
  size_t from = url.find_first_not_of(strip);
  if (from == std::string::npos) return std::nullopt;
  size_t to = url.find_last_not_of(strip);
  std::string t = url.substr(from, to - from + 1);
  size_t slash = t.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return t.substr(slash + 1);
}

void APIBase::requestDidSendBodyData(OrvexRequest*, int written, int total, int expected) {
  if (delegate_) delegate_->apiBaseDidSendBodyData(this, written, total, expected);
}

void APIBase::requestDidFailWithError(OrvexRequest*, const fnd::NSError& error) {
  APIResponse response;
  response.retCode = 1;
  response.errorMsg = error.localizedDescription();
  response.seq = seq_;
  response.userData = userData_;
  Selector call = selector_;  // the target may drop this call
  if (call) call(response);
}

void APIBase::requestDidLoad(OrvexRequest* request, const fnd::Value& result, const fnd::Bytes& data) {
  APIResponse response;
  response.seq = seq_;
  response.userData = userData_;
  response.message = textOf(data);
  if (result.isDictionary() && result.count() > 0) {
    response.retCode = 0;
    response.jsonResponse = result;
  } else {
    response.retCode = 1;
    response.errorMsg = "服务器返回内容不正确";
  }
  if (asker_ && request) {
    std::optional<std::string> permission = parsePermissionFromURL(request->url());
    fnd::Value ret = result.isDictionary() ? result["ret"] : fnd::Value();
    if (permission && ret.isNumber() && ret.longLongValue() == 100030 &&
        !asker_->needPerformIncrAuthWithPermissions({*permission}))
      return;
  }
  Selector call = selector_;
  if (call) call(response);
}

}  // namespace lumo
