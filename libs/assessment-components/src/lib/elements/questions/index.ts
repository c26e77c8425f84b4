// The basic question types built so far.
export { RichTextFieldElement } from './RichTextField';
export { TextFieldElement } from './TextField';
export { isUntouchedTemplate, REQUIRED_MESSAGE, UNTOUCHED_TEMPLATE_MESSAGE, validateRichText, validateText } from './textRules';
export { textOutline } from './textOutline';
