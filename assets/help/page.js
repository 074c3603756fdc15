// Shows one page of the help at a time: the one the location's fragment
// names, or the page the program asked for when there is no fragment.
(function () {
    "use strict";
    var suffix = " \u2014 Vornelle Solitaire Help";

    // The id asked for: the fragment without "#", percent-decoded, or else
    // the start page written into the body.
    function wantedId() {
        var raw = window.location.hash.replace(/^#/, "");
        var id = raw;
        try {
            id = decodeURIComponent(raw);
        } catch (e) {
            id = raw;  // a stray "%" is taken literally
        }
        return id !== "" ? id : (document.body.getAttribute("data-start") || "");
    }

    // The page holding the id: its part before the first "--"; the contents
    // when that is not a page.
    function pageFor(id) {
        var cut = id.indexOf("--");
        var element = document.getElementById(cut < 0 ? id : id.slice(0, cut));
        if (!element || !element.classList.contains("page")) element = document.getElementById("index");
        return element;
    }

    function show() {
        var id = wantedId();
        var page = pageFor(id);
        var pages = document.querySelectorAll(".page");
        for (var i = 0; i < pages.length; i++) pages[i].hidden = pages[i] !== page;
        document.title = page.getAttribute("data-title") + suffix;
        var target = id.indexOf("--") >= 0 ? document.getElementById(id) : null;
        if (target) target.scrollIntoView();
        else window.scrollTo(0, 0);
    }

    // Filters the list of games by the text typed into the search field.
    function filterGames() {
        var query = this.value.trim().toLowerCase();
        var items = document.querySelectorAll("ul.games > li");
        for (var i = 0; i < items.length; i++)
            items[i].hidden = (items[i].getAttribute("data-name") || "").indexOf(query) < 0;
    }

    var find = document.getElementById("find");
    if (find) find.addEventListener("input", filterGames);
    window.addEventListener("hashchange", show);
    show();
})();
