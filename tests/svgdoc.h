// An SVG document as the tests read it back: parsed by libxml2, its
// elements found by XPath, and a panel's pixels turned back into minutes and
// feet through its frame and the last labels of its axes.
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

class svgdoc {
public:
    explicit svgdoc(const std::string& text)
        : doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "profile.svg", nullptr, XML_PARSE_NONET))
    {
        if (doc != nullptr) {
            context = xmlXPathNewContext(doc);
            xmlXPathRegisterNs(context, BAD_CAST "s", BAD_CAST "http://www.w3.org/2000/svg");
        }
    }
    ~svgdoc()
    {
        if (context != nullptr)
            xmlXPathFreeContext(context);
        if (doc != nullptr)
            xmlFreeDoc(doc);
    }
    svgdoc(const svgdoc&) = delete;
    svgdoc& operator=(const svgdoc&) = delete;

    bool ok() const { return doc != nullptr; }

    // The elements that `path` finds, from `from` (the document when null).
    std::vector<xmlNodePtr> find(const std::string& path, xmlNodePtr from = nullptr) const
    {
        std::vector<xmlNodePtr> nodes;
        context->node = from != nullptr ? from : xmlDocGetRootElement(doc);
        xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST path.c_str(), context);
        if (found != nullptr && found->nodesetval != nullptr)
            for (int i = 0; i < found->nodesetval->nodeNr; ++i)
                nodes.push_back(found->nodesetval->nodeTab[i]);
        xmlXPathFreeObject(found);
        return nodes;
    }

    static std::string attr(xmlNodePtr node, const char* name)
    {
        xmlChar* value = xmlGetProp(node, BAD_CAST name);
        std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
        return text;
    }
    static double number(xmlNodePtr node, const char* name) { return std::strtod(attr(node, name).c_str(), nullptr); }
    static std::string content(xmlNodePtr node)
    {
        xmlChar* value = xmlNodeGetContent(node);
        std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
        return text;
    }

private:
    xmlDocPtr doc;
    xmlXPathContextPtr context = nullptr;
};

struct place {
    double minutes;
    double feet;
};

// One panel's axes: its frame in pixels and the minutes and feet at the
// frame's right and lower edges, the last label of each axis.
struct axes {
    double x = 0, y = 0, width = 1, height = 1, minutes = 1, feet = 1;

    axes(const svgdoc& d, xmlNodePtr panel)
    {
        const std::vector<xmlNodePtr> frame = d.find(".//s:rect[@class='frame']", panel);
        const std::vector<xmlNodePtr> times = d.find(".//s:text[@class='minutes']", panel);
        const std::vector<xmlNodePtr> depths = d.find(".//s:text[@class='feet']", panel);
        EXPECT_EQ(frame.size(), 1u);
        EXPECT_FALSE(times.empty());
        EXPECT_FALSE(depths.empty());
        if (frame.empty() || times.empty() || depths.empty())
            return;
        x = svgdoc::number(frame[0], "x");
        y = svgdoc::number(frame[0], "y");
        width = svgdoc::number(frame[0], "width");
        height = svgdoc::number(frame[0], "height");
        minutes = std::strtod(svgdoc::content(times.back()).c_str(), nullptr);
        feet = std::strtod(svgdoc::content(depths.back()).c_str(), nullptr);
        // The last label of each axis stands at the frame's edge.
        EXPECT_NEAR(svgdoc::number(times.back(), "x"), x + width, 1e-3);
    }

    double minutesat(double px) const { return (px - x) * minutes / width; }
    double feetat(double py) const { return (py - y) * feet / height; }

    // The points of a polyline in minutes and feet.
    std::vector<place> points(xmlNodePtr polyline) const
    {
        std::vector<place> out;
        std::istringstream in(svgdoc::attr(polyline, "points"));
        std::string pair;
        while (in >> pair) {
            const std::size_t comma = pair.find(',');
            out.push_back({minutesat(std::strtod(pair.substr(0, comma).c_str(), nullptr)),
                           feetat(std::strtod(pair.substr(comma + 1).c_str(), nullptr))});
        }
        return out;
    }
};
