// The legacy component kit: the older screens' dialogs, toasts, loading indicator, form fields, cards,
// navigation, media browser and permission gate, in the old class vocabulary (modal, card, toast, navbar,
// btn). Its buttons and fields are adapters over the design system, so old call sites get the new look.
//
// Loading the kit registers the solid icons pages name and loads two sheets, the design system's and the
// kit's own; the app's Tailwind build must scan this library's sources too (see the design system's index).
import './icons';
import '@lumenleaf/design-system/styles.css';
import './styles/legacy.css';

export { Button, type ButtonProps } from './buttons/Button';
export { designSystemButtonLook, type LegacyButtonLook, type LegacyButtonSize } from './buttons/button-mapping';
export { ButtonGroup, type ButtonGroupProps } from './buttons/ButtonGroup';
export { RadioButton, type RadioButtonProps } from './buttons/RadioButton';
export { Card, CardBody, CardHeader, CardText, CardTitle, type CardProps } from './cards/Card';
export { Form, Label, type LabelProps } from './forms/Form';
export { Input, autoCompleteOffAttributes, type InputProps } from './forms/Input';
export { TextArea, type TextAreaProps } from './forms/TextArea';
export { Select, initialChoice, type SelectOption, type SelectProps } from './forms/Select';
export { LoadingIcon, PROGRESS_DELAY_MS, type LoadingIconProps, type LoadingIconSize } from './indicators/LoadingIcon';
export { Modal, MODAL_FADE_MS, MODAL_ROOT_ID, type ModalProps } from './dialogs/Modal';
export { ModalBody, ModalCard, ModalFooter, ModalHeader, ModalTitle, type ModalHeaderProps } from './dialogs/ModalParts';
export { ModalWithButton, type ModalComponentProps, type ModalWithButtonProps } from './dialogs/ModalWithButton';
export { ButtonWithConfirmation, type ButtonWithConfirmationProps } from './dialogs/ButtonWithConfirmation';
export { Toast, TOAST_CLOSE_MS, TOAST_ROOT_ID, type ToastProps } from './toasts/Toast';
export {
  CenteredToasts,
  CENTERED_TOAST_ROOT_CLASS,
  CENTERED_TOAST_ROOT_ID,
  type CenteredNotice,
  type CenteredToastsProps,
} from './toasts/CenteredToasts';
export { Nav, NavBar, NavItem, NavLink, type NavBarProps, type NavLinkProps } from './navigation/Nav';
export { AuthorizedComponent, type AuthorizedComponentProps } from './permissions/AuthorizedComponent';
export { isAuthorized, permissionPasses } from './permissions/authorization';
export { SignInProvider, useSignIn, type SignInContextValue } from './permissions/SignInContext';
export {
  AuthConditionResponseTypes,
  type AuthAccess,
  type AuthConditionResponseType,
  type AuthPermissionAccessObject,
} from './permissions/types';
export { Avatar, type AvatarProps, type AvatarSize } from './templates/Avatar';
export { FileCard, type FileCardProps, type FileCardRecord } from './templates/FileCard';
export { MediaBrowser, type MediaBrowserProps, type MediaTag } from './templates/MediaBrowser';
export { IFramePortal, type IFramePortalProps } from './templates/IFramePortal';
export { SearchForm, type SearchFormProps } from './templates/SearchForm';
export { Collapse, type CollapseProps } from './utilities/Collapse';
export { Fade, type FadeProps } from './utilities/Fade';
export { ScrollIntoViewDiv, type ScrollIntoViewDivProps } from './utilities/ScrollIntoViewDiv';
export { useWarnUserBeforeLeaving } from './utilities/useWarnUserBeforeLeaving';
export { legacyVariants, variantClasses, type LegacyVariant } from './variants';
export { extentions, tailwindConfig } from './theme';
export * from './passthrough';
