// Pages of the web-view stand-in fetched for real through URL loading: a
// load asks its server, every server redirect is put to the web view's
// delegate as a navigation (a refused one ends the load, as a page of the
// phone would), and the final reply's text becomes the page. Scripts of the
// page do not run. Events come on the run loop of the thread that started
// the load.
#pragma once
#include <memory>

class UIWebViewPageLoader;

namespace fnd {

// The one loader; give it to a web view with setPageLoader.
std::shared_ptr<UIWebViewPageLoader> webPageLoader();

}  // namespace fnd
