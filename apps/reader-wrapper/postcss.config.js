import tailwindcss from 'tailwindcss';

// The toolkit sheet's `legend+*` rule matches every element of the page by its previous sibling, so
// Chromium and WebKit restyle a whole list each time an element is put into it (a card coming into the
// clouds list, a tile replacing its place). No screen of ours draws a <legend>; the rule goes.
const dropLegendSibling = {
  postcssPlugin: 'drop-legend-sibling',
  Rule(rule) {
    if (rule.selector.replace(/\s+/g, '') === 'legend+*') rule.remove();
  },
};

export default { plugins: [tailwindcss(), dropLegendSibling] };
