// The editor's text node: the framework's, plus the inline style HTML gives the text around it, so a
// colour or size written by another program (or by this editor) survives being read in.
import { TextNode, type DOMExportOutput, type LexicalEditor } from 'lexical';
import { styleDeclarations } from '@lumenleaf/common';
import { INHERITED_TEXT_PROPERTIES, innermostElement, styledTextImportDOM } from '@lumenleaf/common/editor';

export class ExtendedTextNode extends TextNode {
  override $config() {
    return this.config('extended-text', {
      extends: TextNode,
      importDOM: styledTextImportDOM(),
    });
  }

  override exportDOM(editor: LexicalEditor): DOMExportOutput {
    const output = super.exportDOM(editor);
    const style = this.getStyle();
    if (style && output.element instanceof HTMLElement) {
      // Written as the style was set, so a colour stays "#ef4444" through a save.
      const textElement = innermostElement(output.element);
      const kept = styleDeclarations(textElement.getAttribute('style') ?? '').filter(({ property }) => !INHERITED_TEXT_PROPERTIES.includes(property as never));
      textElement.setAttribute('style', [...styleDeclarations(style), ...kept].map(({ text }) => text).join('; '));
    }
    return output;
  }

  override isSimpleText(): boolean {
    return this.__type === 'extended-text' && this.__mode === 0;
  }
}

export const extendedTextReplacement = {
  replace: TextNode,
  with: (node: TextNode) => new ExtendedTextNode(node.__text),
  withKlass: ExtendedTextNode,
};
